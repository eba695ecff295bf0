#include "engine/backend/web/page_pictures.h"

extern "C" {
// page_pictures.js
unsigned pedimora_upload_page_picture(const char* file, int* size, char* failure, int failureBytes);
}

namespace engine {

PagePicture uploadPagePicture(const std::string& file) {
    PagePicture picture;
    int size[2] = {0, 0};
    char failure[256] = "";
    picture.texture = pedimora_upload_page_picture(file.c_str(), size, failure, sizeof failure);
    picture.width = size[0];
    picture.height = size[1];
    if (picture.texture == 0) picture.failure = failure;
    return picture;
}

}  // namespace engine
