// tracecheck FILE...: checks play traces; exit 0 when every one keeps the
// rules, 1 with FILE:LINE: the rule broken, 2 when a file cannot be read.
#include <cstdio>
#include <fstream>

#include "tools/tracecheck/tracecheck.h"

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: tracecheck TRACE.jsonl...\n");
        return 2;
    }
    int status = 0;
    for (int i = 1; i < argc; ++i) {
        std::ifstream in(argv[i], std::ios::binary);
        if (!in) {
            std::fprintf(stderr, "tracecheck: cannot read '%s'\n", argv[i]);
            return 2;
        }
        tracecheck::Tally t;
        if (auto f = tracecheck::check_stream(in, &t)) {
            std::fprintf(stderr, "%s:%d: %s\n", argv[i], f->line, f->rule.c_str());
            status = 1;
            continue;
        }
        std::printf("%s: %ld lines, %ld sign-ins, %ld matches, %ld deals, %ld tricks, "
                    "%ld special hands, %ld redeals, %ld refused picks%s: all rules kept\n",
                    argv[i], t.lines, t.signins, t.matches, t.deals, t.tricks, t.special_hands,
                    t.redeals, t.refused, t.exited ? ", left by the exit query" : "");
    }
    return status;
}
