// The stored form of a password: a salted, slow one-way hash, so that the
// records file gives no password away to anyone who reads it with the
// program in hand.
#pragma once

// The ten stored bytes of the password `typed` (up to 10 characters, ended
// early by a zero, padded with spaces: trailing spaces do not count) for the
// player called `name` (the 20 characters of the record's name, which salt
// the hash, so that one password gives different bytes for different
// players). Every byte lies in 32..255, as the records file needs. The same
// call makes a new player's password and checks a typed one: compare the
// result with the record's password byte for byte. Takes 7 MiB of memory
// and some 15 ms of a present-day processor.
void store_password(const char name[20], const char typed[10], char out[10]);
