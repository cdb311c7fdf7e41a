// datagen GAME_DIR
//
// Puts the records as the game is distributed into the game directory: ten
// empty places in qor.sav, and qor.sum with the sums of the cards.pic and
// qortext.hlp found there. A directory that has been played in keeps its
// records: when its qor.sav passes its sum, only lines 2 and 3 of qor.sum are
// renewed (for data files the build has changed); when it does not, both are
// left alone with a warning, since overwriting them would lose the records.
#include <unistd.h>

#include <cstdio>
#include <string>

#include "records/distributed.h"
#include "records/safe_save.h"
#include "records/sums.h"

namespace {

int fail(const std::string& why) {
    std::fprintf(stderr, "datagen: %s\n", why.c_str());
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) return fail("usage: datagen GAME_DIR");
    if (::chdir(argv[1]) != 0) return fail(std::string("cannot enter ") + argv[1]);
    // A save that a game interrupted is finished (or taken back) first.
    if (!RecoverRecords()) return fail("cannot settle an unfinished save of the records");
    std::string sav, sum;
    if (!DistributedPair(&sav, &sum)) return fail("cards.pic or qortext.hlp is missing");

    std::string old_sav;
    if (!ReadWholeFile(QOR_SAV, &old_sav)) {
        if (!ReplaceRecords(sav, sum)) return fail("cannot write qor.sav and qor.sum");
        return 0;
    }
    long sums[4], sav_sum = 0;
    if (!ReadSums(QOR_SUM, sums) || !FileSum(QOR_SAV, &sav_sum) || sav_sum != sums[SUM_SAV]) {
        std::fprintf(stderr,
                     "datagen: warning: %s/qor.sav does not match its sum in qor.sum; both are "
                     "left as they are (qor --reset-records starts the records afresh)\n",
                     argv[1]);
        return 0;
    }
    long cards = 0, help = 0;
    FileSum("cards.pic", &cards);
    FileSum("qortext.hlp", &help);
    sums[SUM_CARDS] = cards;
    sums[SUM_HELP] = help;
    std::string renewed = DiskBytes(SumFileText(sums));
    std::string old_sum;
    if (ReadWholeFile(QOR_SUM, &old_sum) && old_sum == renewed) return 0;
    if (renewed.empty() || !ReplaceRecords(old_sav, renewed))
        return fail("cannot renew qor.sum");
    return 0;
}
