#include "app/record.h"

#include "platform/recorder.h"

bool record_open(const char* path, std::string* error) { return plat::recorder::start(path, error); }

bool record_close(std::string* failure) { return plat::recorder::stop(failure); }

void record_seed(unsigned seed) {
    // Written before any input: the start-up seeds before its first wait.
    if (plat::recorder::on()) plat::recorder::write_line("seed " + std::to_string(seed));
}
