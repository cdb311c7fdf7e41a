// The stored form of a password.
#include "records/password.h"

#include <chrono>
#include <cstring>
#include <iostream>
#include <string>

#include <gtest/gtest.h>

#include "platform/cp866.h"

namespace {

std::string stored(const char* name20, const char* typed) {
    char name[20], pw[10] = {};
    std::memset(name, ' ', sizeof name);
    std::memcpy(name, name20, std::min<std::size_t>(20, std::strlen(name20)));
    std::memcpy(pw, typed, std::min<std::size_t>(10, std::strlen(typed)));
    char out[10];
    store_password(name, pw, out);
    return {out, sizeof out};
}

TEST(StorePassword, IsTheSameForTheSameInputAndDiffersOtherwise) {
    const std::string a = stored("Ann", "secret");
    EXPECT_EQ(stored("Ann", "secret"), a);
    EXPECT_NE(stored("Anna", "secret"), a);  // the name salts it
    EXPECT_NE(stored("Ann", "secreT"), a);
    EXPECT_NE(stored("Ann", " secret"), a);  // leading spaces count
}

TEST(StorePassword, TrailingSpacesDoNotCount) {
    EXPECT_EQ(stored("Ann", "secret    "), stored("Ann", "secret"));
    EXPECT_EQ(stored("Ann", "          "), stored("Ann", ""));
}

// A typed password shorter than ten ends at its zero, and nothing after the
// zero is read: a string of four bytes will do.
TEST(StorePassword, ReadsATypedPasswordOnlyUpToItsEnd) {
    char name[20];
    std::memset(name, ' ', sizeof name);
    std::memcpy(name, "Ann", 3);
    static const char typed[] = "abc";
    char out[10];
    store_password(name, typed, out);
    EXPECT_EQ(std::string(out, 10), stored("Ann", "abc       "));
}

TEST(StorePassword, KeepsEveryByteWithinTheRecordsFileRule) {
    static constexpr auto name = cp866::text("Пётр Иванович");
    for (const char* typed : {"", "a", "0123456789", "\xFF\xFF\xFF", "пароль"}) {
        SCOPED_TRACE(typed);
        for (char c : stored(name.s, typed)) EXPECT_GE(static_cast<unsigned char>(c), 32);
    }
}

// Computed once with Argon2id at 7 MiB and 5 passes: any change of the
// parameters, the salt or the reduction to ten bytes would make every
// stored password unusable, and shows here.
TEST(StorePassword, GivesTheKnownBytes) {
    const unsigned char known[10] = {0xB4, 'r', 0x9A, 0xF5, 'M', 0x93, 'j', '/', '-', '<'};
    EXPECT_EQ(stored("Player", "qwerty"), std::string(reinterpret_cast<const char*>(known), 10));
}

TEST(StorePassword, IsQuickEnoughForASignIn) {
    constexpr int runs = 10;
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < runs; ++i) stored("Timer", "stopwatch");
    auto us = std::chrono::duration_cast<std::chrono::microseconds>(
                  std::chrono::steady_clock::now() - start)
                  .count() / runs;
    std::cout << "[ one password hash: " << static_cast<double>(us) / 1000 << " ms ]\n";
    EXPECT_LT(us, 2'000'000);
}

}  // namespace
