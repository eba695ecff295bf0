// property_list.h - XML property lists read into a small value tree.
//
// Reads the XML form of property lists: a <plist> root holding one value,
// where a value is <dict> (alternating <key> and value), <array>, <string>,
// <real>, <integer>, <true/> or <false/>. <data> and <date> are kept as
// their text, undecoded. Binary property lists are not read.
//
// Input that is not such a list (bad XML, a key without a value, a number
// that does not parse or is not finite, a repeated key, an unknown element)
// is refused with a one-line reason; nothing is half-read. Nesting depth is
// bounded by the XML parser (tinyxml2), so hostile input cannot exhaust the
// stack. Integers are held as doubles, exact up to 2^53.
#pragma once

#include <string>
#include <vector>

namespace engine {

struct PropertyListValue {
    enum class Type { String, Real, Integer, Boolean, Array, Dictionary };

    Type type = Type::String;
    std::string text;   // String (and <data>, <date>)
    double number = 0;  // Real and Integer; Boolean as 1 or 0
    // Array: its items. Dictionary: its values, keys[i] naming children[i],
    // in file order.
    std::vector<PropertyListValue> children;
    std::vector<std::string> keys;

    bool isNumber() const { return type == Type::Real || type == Type::Integer; }
    // The value under key in a dictionary; null when absent or not a dictionary.
    const PropertyListValue* find(const std::string& key) const;
};

// On failure these return false, leave *root unchanged and say why in *error.
bool parsePropertyList(const std::string& xml, PropertyListValue* root, std::string* error);
bool loadPropertyList(const std::string& path, PropertyListValue* root, std::string* error);

}  // namespace engine
