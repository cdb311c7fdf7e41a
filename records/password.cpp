// Passwords are hashed with Argon2id (libsodium's crypto_pwhash, one lane):
// 7 MiB of memory and 5 passes make every guess cost as much as a sign-in
// (some 15 ms), which a player does not notice and a guesser does. The salt is
// derived from the record's name, the only per-player value the file has
// room for; the 16 bytes of the hash are cut to the 10 the record holds and
// moved into 32..255, so the text-mode file never sees a byte 10, 13 or 26.
#include "records/password.h"

#include <sodium.h>

#include <cstddef>
#include <new>

#include "platform/dos.h"

namespace {

constexpr unsigned long long OPS = 5;
constexpr std::size_t MEMORY = 7 * 1024 * 1024;
constexpr int LENGTH = 10, NAME_LENGTH = 20;

}  // namespace

void store_password(const char name[20], const char typed[10], char out[10]) {
    // Without its generator libsodium cannot run; and a hash that cannot be
    // made (no memory for it) must not let anyone in or store a password
    // that matches nothing: the program stops, and says it is out of memory
    // as on any other allocation that fails.
    if (sodium_init() < 0) dos::abort();
    unsigned char salt[crypto_pwhash_SALTBYTES];
    static_assert(crypto_pwhash_SALTBYTES >= crypto_generichash_BYTES_MIN);
    crypto_generichash(salt, sizeof salt, reinterpret_cast<const unsigned char*>(name),
                       NAME_LENGTH, nullptr, 0);
    char padded[LENGTH];
    bool ended = false;
    for (int i = 0; i < LENGTH; ++i) {
        if (!ended && typed[i] == '\0') ended = true;  // nothing is read past the zero
        padded[i] = ended ? ' ' : typed[i];
    }
    unsigned char hash[crypto_pwhash_BYTES_MIN];
    static_assert(crypto_pwhash_BYTES_MIN >= LENGTH);
    if (crypto_pwhash(hash, sizeof hash, padded, LENGTH, salt, OPS, MEMORY,
                      crypto_pwhash_ALG_ARGON2ID13) != 0) {
        sodium_memzero(padded, sizeof padded);
        throw std::bad_alloc();
    }
    for (int i = 0; i < LENGTH; ++i) out[i] = static_cast<char>(32 + hash[i] % 224);
    sodium_memzero(padded, sizeof padded);
    sodium_memzero(hash, sizeof hash);
}
