// The browser build's picture files: its page decodes the pictures, and a
// frame is saved without compressing it (picture_file.h).
#include "engine/picture_file.h"
#include "engine/stored_png.h"

namespace engine {

bool readPictureFile(const std::string&, Image*, std::string* error) {
    *error = "the page decodes the pictures, and had none of this one";
    return false;
}

bool writePictureFile(const std::string& path, const Image& image, std::string* error) {
    return saveStoredPng(path, image, error);
}

}  // namespace engine
