// A small reader for the one-object-per-line JSON of the play trace: the
// values it needs (null, booleans, integers, strings, arrays, objects),
// nothing more. Numbers with a fraction or exponent are refused: the trace
// writes only integers.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tracecheck {

struct Json {
    enum Kind { Null, Bool, Int, String, Array, Object } kind = Null;
    bool b = false;
    long long i = 0;
    std::string s;
    std::vector<Json> items;                          // Array
    std::vector<std::pair<std::string, Json>> keys;  // Object, in the order read

    // The value under key, or nullptr when the object has none.
    const Json* find(std::string_view key) const;
};

// Parses one whole JSON text; false with a short reason in *error when it
// is not one (trailing text included).
bool parse_json(std::string_view text, Json* out, std::string* error);

}  // namespace tracecheck
