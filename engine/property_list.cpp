#include "engine/property_list.h"

#include <tinyxml2.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "engine/text_fields.h"

namespace engine {

namespace {

using tinyxml2::XMLElement;

const char* textOf(const XMLElement& element) {
    const char* text = element.GetText();
    return text ? text : "";
}

// strtod/strtoll accept leading blanks; trailing ones are allowed here too,
// anything else after the number is not.
bool onlyBlanksFrom(const char* rest) {
    while (*rest == ' ' || *rest == '\t' || *rest == '\n' || *rest == '\r') ++rest;
    return *rest == '\0';
}

bool readNumber(const XMLElement& element, bool integer, double* number, std::string* error) {
    const char* text = textOf(element);
    char* rest = nullptr;
    errno = 0;
    const double value =
        integer ? static_cast<double>(std::strtoll(text, &rest, 10)) : std::strtod(text, &rest);
    if (rest == text || !onlyBlanksFrom(rest) || errno == ERANGE || !std::isfinite(value)) {
        *error = std::string("<") + element.Name() + "> holds \"" + text + "\", not a number";
        return false;
    }
    *number = value;
    return true;
}

bool readValue(const XMLElement& element, PropertyListValue* value, std::string* error);

bool readArray(const XMLElement& element, PropertyListValue* value, std::string* error) {
    value->type = PropertyListValue::Type::Array;
    for (const XMLElement* item = element.FirstChildElement(); item; item = item->NextSiblingElement()) {
        PropertyListValue child;
        if (!readValue(*item, &child, error)) return false;
        value->children.push_back(std::move(child));
    }
    return true;
}

bool readDictionary(const XMLElement& element, PropertyListValue* value, std::string* error) {
    value->type = PropertyListValue::Type::Dictionary;
    for (const XMLElement* key = element.FirstChildElement(); key; key = key->NextSiblingElement()) {
        if (std::strcmp(key->Name(), "key") != 0) {
            *error = std::string("<") + key->Name() + "> in a <dict> where a <key> belongs";
            return false;
        }
        const std::string name = textOf(*key);
        if (value->find(name)) {
            *error = "key \"" + name + "\" appears twice";
            return false;
        }
        key = key->NextSiblingElement();
        if (!key) {
            *error = "key \"" + name + "\" has no value";
            return false;
        }
        PropertyListValue child;
        if (!readValue(*key, &child, error)) return false;
        value->keys.push_back(name);
        value->children.push_back(std::move(child));
    }
    return true;
}

bool readValue(const XMLElement& element, PropertyListValue* value, std::string* error) {
    using Type = PropertyListValue::Type;
    const char* name = element.Name();
    if (std::strcmp(name, "dict") == 0) return readDictionary(element, value, error);
    if (std::strcmp(name, "array") == 0) return readArray(element, value, error);
    if (std::strcmp(name, "real") == 0 || std::strcmp(name, "integer") == 0) {
        const bool integer = name[0] == 'i';
        value->type = integer ? Type::Integer : Type::Real;
        return readNumber(element, integer, &value->number, error);
    }
    if (std::strcmp(name, "true") == 0 || std::strcmp(name, "false") == 0) {
        value->type = Type::Boolean;
        value->number = name[0] == 't' ? 1 : 0;
        return true;
    }
    if (std::strcmp(name, "string") == 0 || std::strcmp(name, "data") == 0 ||
        std::strcmp(name, "date") == 0) {
        value->type = Type::String;
        value->text = textOf(element);
        return true;
    }
    *error = std::string("unknown element <") + name + ">";
    return false;
}

}  // namespace

const PropertyListValue* PropertyListValue::find(const std::string& key) const {
    if (type != Type::Dictionary) return nullptr;
    for (std::size_t i = 0; i < keys.size(); ++i)
        if (keys[i] == key) return &children[i];
    return nullptr;
}

bool parsePropertyList(const std::string& xml, PropertyListValue* root, std::string* error) {
    tinyxml2::XMLDocument document;
    if (document.Parse(xml.data(), xml.size()) != tinyxml2::XML_SUCCESS) {
        *error = document.ErrorStr();
        return false;
    }
    const XMLElement* plist = document.RootElement();
    if (!plist || std::strcmp(plist->Name(), "plist") != 0) {
        *error = "the root element is not <plist>";
        return false;
    }
    const XMLElement* top = plist->FirstChildElement();
    if (!top || top->NextSiblingElement()) {
        *error = "<plist> must hold exactly one value";
        return false;
    }
    PropertyListValue value;
    if (!readValue(*top, &value, error)) return false;
    *root = std::move(value);
    return true;
}

bool loadPropertyList(const std::string& path, PropertyListValue* root, std::string* error) {
    std::string contents;
    const FileReading reading = readWholeFile(path, &contents);
    if (reading != FileReading::kRead) {
        *error = reading == FileReading::kCannotOpen ? "cannot open the file" : "cannot read the file";
        return false;
    }
    return parsePropertyList(contents, root, error);
}

}  // namespace engine
