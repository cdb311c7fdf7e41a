// The language of the run for the length of one test (or one part of it),
// put back as it ends, so that a test may read the messages of either
// language whatever ran before it.
#pragma once

#include "platform/language.h"

namespace qor_test {

class InLanguage {
public:
    explicit InLanguage(Lang lang) : saved_(LANG) { LANG = lang; }
    ~InLanguage() { LANG = saved_; }
    InLanguage(const InLanguage&) = delete;
    InLanguage& operator=(const InLanguage&) = delete;

private:
    Lang saved_;
};

}  // namespace qor_test
