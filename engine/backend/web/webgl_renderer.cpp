#include "engine/backend/web/webgl_renderer.h"

#include <GLES2/gl2.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "engine/backend/web/page_pictures.h"
#include "engine/letterbox_bars.h"
#include "engine/log.h"
#include "engine/texture.h"

namespace engine {

namespace {

// The vertices go to the GPU as the draw list holds them.
static_assert(sizeof(Vertex) == 20 && offsetof(Vertex, position) == 0 && offsetof(Vertex, u) == 8 &&
                  offsetof(Vertex, color) == 16,
              "the vertex layout below reads Vertex as two floats, two floats and four bytes");

// 16-bit indices, which WebGL 1 has without an extension, reach 65536
// vertices: so many quads, at most, in one draw call.
constexpr std::size_t kQuadsPerDraw = 65536 / 4;

// Points in, y up, as the draw list has them; the viewport is the letterbox.
constexpr const char* kVertexShader = R"(
attribute vec2 position;
attribute vec2 uv;
attribute vec4 color;
uniform vec2 visible;
varying vec2 vUv;
varying vec4 vColor;
void main() {
    vUv = uv;
    vColor = color;
    gl_Position = vec4(position / visible * 2.0 - 1.0, 0.0, 1.0);
}
)";

constexpr const char* kFragmentShader = R"(
precision mediump float;
uniform sampler2D picture;
varying vec2 vUv;
varying vec4 vColor;
void main() {
    gl_FragColor = texture2D(picture, vUv) * vColor;
}
)";

enum Attribute : GLuint { kPosition = 0, kUv = 1, kColor = 2 };

GLuint compile(GLenum type, const char* source) {
    const GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint compiled = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    if (compiled == GL_TRUE) return shader;
    char reason[512] = "";
    glGetShaderInfoLog(shader, sizeof reason, nullptr, reason);
    log("WebGL shader does not compile: %s", reason);
    glDeleteShader(shader);
    return 0;
}

// The desktop's blend modes (SDL's BLEND and ADD): the colour blends by the
// source's alpha; the picture's own alpha stays opaque.
void setBlend(BlendMode blend) {
    if (blend == BlendMode::Additive)
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
    else
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
}

// Pictures of any size: WebGL 1 draws those only unrepeated and without
// mipmaps. Smoothed, like the desktop's "linear" scaling.
void setSampling() {
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
}

GLuint uploadTexture(int width, int height, const void* pixels) {
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    setSampling();
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    return texture;
}

// The page's decoded picture of a texture's file, when the page has one that
// is the texture's; 0 otherwise (the texture then says why, and is drawn as
// its placeholder).
GLuint uploadDecodedByThePage(const Texture& picture) {
    if (picture.isPlaceholder()) return 0;
    PagePicture decoded = uploadPagePicture(picture.file());
    if (!picture.acceptDecoded(decoded.width, decoded.height, decoded.failure)) {
        if (decoded.texture != 0) glDeleteTextures(1, &decoded.texture);
        return 0;
    }
    setSampling();
    return decoded.texture;
}

}  // namespace

struct WebGlRenderer::Gl {
    GLuint program = 0;
    GLint visible = -1;
    GLuint vertexBuffer = 0;
    GLuint indexBuffer = 0;
    GLuint white = 0;  // stands in for the picture of plain-colour quads
};

std::unique_ptr<WebGlRenderer> WebGlRenderer::create(const std::string& canvasSelector,
                                                     const ContextAttributes&) {
    EmscriptenWebGLContextAttributes wanted;
    emscripten_webgl_init_context_attributes(&wanted);
    wanted.alpha = EM_FALSE;
    // Quads drawn in order, never tested against depth or a stencil: the
    // buffers the application's attributes ask for would only take memory
    // (12 MB on a phone's screen) and the time to clear them.
    wanted.depth = EM_FALSE;
    wanted.stencil = EM_FALSE;
    wanted.antialias = EM_FALSE;  // quads edge on pictures; the desktop draws none smoothed either
    wanted.premultipliedAlpha = EM_FALSE;
    wanted.preserveDrawingBuffer = EM_FALSE;
    // The drawing needs no extension of either version (16-bit indices,
    // pictures unrepeated and without mipmaps); turning on every one the
    // browser has took a phone a third of the context's making.
    wanted.enableExtensionsByDefault = EM_FALSE;
    for (int version : {2, 1}) {
        wanted.majorVersion = version;
        const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context =
            emscripten_webgl_create_context(canvasSelector.c_str(), &wanted);
        if (context <= 0) continue;
        emscripten_webgl_make_context_current(context);
        std::unique_ptr<WebGlRenderer> renderer(new WebGlRenderer(canvasSelector, context));
        if (!renderer->setUp()) return nullptr;
        // Handled (a true return) means the page asks the browser for the
        // context back, which it otherwise would not give.
        emscripten_set_webglcontextlost_callback(canvasSelector.c_str(), renderer.get(), EM_FALSE,
                                                 contextLost);
        emscripten_set_webglcontextrestored_callback(canvasSelector.c_str(), renderer.get(), EM_FALSE,
                                                     contextRestored);
        return renderer;
    }
    return nullptr;
}

WebGlRenderer::WebGlRenderer(std::string canvasSelector, int context)
    : canvasSelector_(std::move(canvasSelector)),
      context_(context),
      gl_(new Gl),
      copies_([](unsigned copy) { glDeleteTextures(1, &copy); }) {}

WebGlRenderer::~WebGlRenderer() {
    emscripten_set_webglcontextlost_callback(canvasSelector_.c_str(), nullptr, EM_FALSE, nullptr);
    emscripten_set_webglcontextrestored_callback(canvasSelector_.c_str(), nullptr, EM_FALSE, nullptr);
    emscripten_webgl_make_context_current(context_);
    copies_.freeAll();
    emscripten_webgl_destroy_context(context_);
}

bool WebGlRenderer::setUp() {
    const GLuint vertexShader = compile(GL_VERTEX_SHADER, kVertexShader);
    const GLuint fragmentShader = compile(GL_FRAGMENT_SHADER, kFragmentShader);
    if (vertexShader == 0 || fragmentShader == 0) return false;
    gl_->program = glCreateProgram();
    glAttachShader(gl_->program, vertexShader);
    glAttachShader(gl_->program, fragmentShader);
    glBindAttribLocation(gl_->program, kPosition, "position");
    glBindAttribLocation(gl_->program, kUv, "uv");
    glBindAttribLocation(gl_->program, kColor, "color");
    glLinkProgram(gl_->program);
    glDeleteShader(vertexShader);
    glDeleteShader(fragmentShader);
    GLint linked = GL_FALSE;
    glGetProgramiv(gl_->program, GL_LINK_STATUS, &linked);
    if (linked != GL_TRUE) {
        log("WebGL program does not link");
        return false;
    }
    glUseProgram(gl_->program);
    gl_->visible = glGetUniformLocation(gl_->program, "visible");
    glUniform1i(glGetUniformLocation(gl_->program, "picture"), 0);

    // Two triangles a quad, split from bottom-right to top-left as on the
    // desktop; every draw starts at its own vertex 0, so one list serves all.
    std::vector<GLushort> indices;
    indices.reserve(kQuadsPerDraw * 6);
    for (std::size_t q = 0; q < kQuadsPerDraw; ++q) {
        const auto first = static_cast<GLushort>(q * 4);
        indices.insert(indices.end(), {first, static_cast<GLushort>(first + 1),
                                       static_cast<GLushort>(first + 3), static_cast<GLushort>(first + 1),
                                       static_cast<GLushort>(first + 2), static_cast<GLushort>(first + 3)});
    }
    glGenBuffers(1, &gl_->indexBuffer);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gl_->indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof indices[0]),
                 indices.data(), GL_STATIC_DRAW);
    glGenBuffers(1, &gl_->vertexBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, gl_->vertexBuffer);
    for (GLuint attribute : {kPosition, kUv, kColor}) glEnableVertexAttribArray(attribute);

    const std::uint8_t white[4] = {255, 255, 255, 255};
    gl_->white = uploadTexture(1, 1, white);
    glActiveTexture(GL_TEXTURE0);
    glEnable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    return true;
}

int WebGlRenderer::contextLost(int, const void*, void* renderer) {
    static_cast<WebGlRenderer*>(renderer)->lost_ = true;
    log("WebGL context lost: nothing is drawn until the browser gives it back");
    return EM_TRUE;
}

// Everything the lost context held is gone with it: the copies of the
// pictures are forgotten, not deleted, and made again on first use from
// the pictures the page keeps decoded.
int WebGlRenderer::contextRestored(int, const void*, void* renderer) {
    auto* self = static_cast<WebGlRenderer*>(renderer);
    emscripten_webgl_make_context_current(self->context_);
    self->copies_.forgetAll();
    self->gl_ = std::make_unique<Gl>();
    self->lost_ = !self->setUp();
    log(self->lost_ ? "WebGL context restored, but it cannot draw" : "WebGL context restored");
    return EM_TRUE;
}

void WebGlRenderer::fitCanvas(Size visible) {
    double cssWidth = 0, cssHeight = 0;
    emscripten_get_element_css_size(canvasSelector_.c_str(), &cssWidth, &cssHeight);
    const double ratio = emscripten_get_device_pixel_ratio();
    const int width = static_cast<int>(std::lround(cssWidth * ratio));
    const int height = static_cast<int>(std::lround(cssHeight * ratio));
    int current = 0, currentHeight = 0;
    emscripten_get_canvas_element_size(canvasSelector_.c_str(), &current, &currentHeight);
    if (current != width || currentHeight != height)
        emscripten_set_canvas_element_size(canvasSelector_.c_str(), width, height);
    letterbox_ = fitLetterbox(width, height, visible);
}

unsigned WebGlRenderer::textureFor(const Texture* texture) {
    if (texture == nullptr) return gl_->white;
    return copies_.copyOf(*texture, [](const Texture& picture) {
        if (const GLuint decoded = uploadDecodedByThePage(picture)) return decoded;
        // A placeholder's checkerboard. glTexImage2D takes its own copy of
        // the pixels before it returns.
        const Image& image = picture.pixels();
        const GLuint uploaded =
            image.empty() ? 0 : uploadTexture(image.width, image.height, image.pixels.data());
        if (uploaded == 0) log("picture %s could not be uploaded", picture.file().c_str());
        return uploaded;
    });
}

const std::vector<Vertex>& WebGlRenderer::verticesToDraw(const DrawList& drawList) {
    const std::vector<Vertex>& vertices = drawList.vertices();
    const auto trimmed = [](const DrawList::Batch& batch) {
        return batch.texture && batch.texture->isTrimmed();
    };
    const std::vector<DrawList::Batch>& batches = drawList.batches();
    if (std::none_of(batches.begin(), batches.end(), trimmed)) return vertices;
    clipped_ = vertices;
    for (const DrawList::Batch& batch : batches) {
        if (!trimmed(batch)) continue;
        for (std::size_t first = batch.firstVertex; first < batch.firstVertex + batch.quadCount * 4;
             first += 4) {
            Vertex whole[4], part[4];
            std::copy_n(&vertices[first], 4, whole);
            clipToStoredPixels(*batch.texture, whole, part);
            std::copy_n(part, 4, &clipped_[first]);
        }
    }
    return clipped_;
}

void WebGlRenderer::draw(const DrawList& drawList, Size visible) {
    if (lost_) return;
    emscripten_webgl_make_context_current(context_);
    copies_.dropStale();
    fitCanvas(visible);
    int canvasWidth = 0, canvasHeight = 0;
    emscripten_get_canvas_element_size(canvasSelector_.c_str(), &canvasWidth, &canvasHeight);
    glViewport(0, 0, canvasWidth, canvasHeight);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    if (letterbox_.empty()) return;
    // The canvas in points, the game's area at (0,0)-(visible) within it.
    const float across = static_cast<float>(letterbox_.width) / visible.width;
    const float up = static_cast<float>(letterbox_.height) / visible.height;
    const int below = canvasHeight - letterbox_.top - letterbox_.height;  // GL counts rows from the bottom
    const Rect screen(-static_cast<float>(letterbox_.left) / across, -static_cast<float>(below) / up,
                      static_cast<float>(canvasWidth) / across, static_cast<float>(canvasHeight) / up);
    const DrawList bars = letterboxBars(drawList, visible, screen);
    if (!bars.batches().empty()) drawBatches(bars, screen.size);
    glViewport(letterbox_.left, below, letterbox_.width, letterbox_.height);
    drawBatches(drawList, visible);
}

void WebGlRenderer::drawBatches(const DrawList& drawList, Size points) {
    glUniform2f(gl_->visible, points.width, points.height);
    const std::vector<Vertex>& vertices = verticesToDraw(drawList);
    glBindBuffer(GL_ARRAY_BUFFER, gl_->vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)), vertices.data(),
                 GL_STREAM_DRAW);
    for (const DrawList::Batch& batch : drawList.batches()) {
        const GLuint texture = textureFor(batch.texture);
        if (texture == 0) continue;
        glBindTexture(GL_TEXTURE_2D, texture);
        setBlend(batch.blend);
        for (std::size_t done = 0; done < batch.quadCount; done += kQuadsPerDraw) {
            const std::size_t quads = std::min(kQuadsPerDraw, batch.quadCount - done);
            const std::size_t first = (batch.firstVertex + done * 4) * sizeof(Vertex);
            const auto at = [first](std::size_t offset) {
                return reinterpret_cast<const void*>(first + offset);
            };
            glVertexAttribPointer(kPosition, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                                  at(offsetof(Vertex, position)));
            glVertexAttribPointer(kUv, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), at(offsetof(Vertex, u)));
            glVertexAttribPointer(kColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex),
                                  at(offsetof(Vertex, color)));
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(quads * 6), GL_UNSIGNED_SHORT, nullptr);
        }
    }
}

bool WebGlRenderer::readPixels(Image* image) {
    if (lost_ || letterbox_.empty()) return false;
    emscripten_webgl_make_context_current(context_);
    int canvasWidth = 0, canvasHeight = 0;
    emscripten_get_canvas_element_size(canvasSelector_.c_str(), &canvasWidth, &canvasHeight);
    Image frame;
    frame.width = letterbox_.width;
    frame.height = letterbox_.height;
    const std::size_t rowBytes = static_cast<std::size_t>(frame.width) * 4;
    std::vector<std::uint8_t> bottomUp(rowBytes * static_cast<std::size_t>(frame.height));
    // Errors of the frame's drawing are not the read's.
    while (glGetError() != GL_NO_ERROR) continue;
    glReadPixels(letterbox_.left, canvasHeight - letterbox_.top - letterbox_.height, frame.width,
                 frame.height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    if (glGetError() != GL_NO_ERROR) return false;
    frame.pixels.resize(bottomUp.size());
    for (int row = 0; row < frame.height; ++row)
        std::copy_n(&bottomUp[rowBytes * static_cast<std::size_t>(frame.height - 1 - row)], rowBytes,
                    &frame.pixels[rowBytes * static_cast<std::size_t>(row)]);
    *image = std::move(frame);
    return true;
}

}  // namespace engine
