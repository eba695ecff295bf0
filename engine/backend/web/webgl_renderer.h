// webgl_renderer.h - draws the engine's draw lists on a page's canvas with
// WebGL.
//
// Of the renderer's contract (platform.h, Platform::Renderer):
//   [x] one draw call per batch, split only past 16384 quads
//   [x] trims: only the stored pixels are uploaded, each quad cut to them
//   [x] pictures kept at a lower resolution, stretched bilinearly
//   [x] pieces
//   [ ] clip areas cut: quads are drawn whole
//   [ ] darkenings as darker colours: the veil is drawn
//   [x] copies by serial number, pixels released (texture_copies.h)
//   [x] the frame read back (readPixels), within the frame that drew it
//   [x] a lost context asked back, its pictures uploaded again
//   [x] pictures decoded by the page (page_pictures.h), not by pixels();
//       pixels() only for a placeholder's checkerboard
//   [x] a letterbox at the device pixel ratio, its bars showing the
//       backdrops (letterbox_bars.h), drawn over the whole canvas first
//   [ ] the depth and stencil buffers of the context attributes: none is
//       made, as nothing is drawn with them
//
// WebGL 2 where the browser has it, else WebGL 1. The drawing uses only what
// both have (GLSL ES 1.00 shaders, 16-bit indices), so both draw the same.
// Blending is the desktop's: ordinary see-through drawing, or light added
// for sparkles; the picture is opaque, black where nothing is drawn.
//
// Each frame the canvas's drawing buffer takes the canvas's size on the page
// times the device pixel ratio, and the visible size is letterboxed into it
// (letterbox.h): sharp on a phone, with bars where the shapes differ.
//
// A context the browser takes back (a phone does when the page goes to the
// background, or under memory pressure) is asked back: meanwhile the game
// goes on unseen and nothing is drawn; once the browser restores it, the
// shaders and buffers are made again, every picture is uploaded again
// from the page's decoded copy when next drawn, and the next frame shows the game. Both are logged.
//
// Limits: one renderer per canvas, on the main thread.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/backend/texture_copies.h"
#include "engine/backend/web/letterbox.h"
#include "engine/draw_list.h"
#include "engine/geometry.h"
#include "engine/image.h"
#include "engine/view.h"

namespace engine {

class WebGlRenderer {
public:
    // On the canvas that the CSS selector names ("#canvas"). The attributes
    // ask for depth and stencil buffers as the application wants them; the
    // colour is always opaque, so the page never shows through. Null when
    // the browser gives no WebGL at all, or (logged) when its shaders fail.
    static std::unique_ptr<WebGlRenderer> create(const std::string& canvasSelector,
                                                 const ContextAttributes& attributes);
    ~WebGlRenderer();
    WebGlRenderer(const WebGlRenderer&) = delete;
    WebGlRenderer& operator=(const WebGlRenderer&) = delete;

    // Clears the canvas to black and draws the list into the letterbox of
    // the visible size (points), and its backdrops into the bars. The browser shows it when the frame's
    // callback returns.
    void draw(const DrawList& drawList, Size visible);
    // The picture inside the letterbox as drawn so far this frame, at the
    // canvas's resolution. Only within the frame callback that drew it: the
    // browser does not keep a frame's buffer once it is shown.
    bool readPixels(Image* image);

private:
    struct Gl;

    WebGlRenderer(std::string canvasSelector, int context);
    bool setUp();
    void fitCanvas(Size visible);
    // The picture's copy on the GPU (0: none), a white one for plain colour.
    unsigned textureFor(const Texture* texture);
    // The canvas's webglcontextlost and webglcontextrestored events.
    static int contextLost(int eventType, const void* event, void* renderer);
    static int contextRestored(int eventType, const void* event, void* renderer);
    // The list's vertices as drawn: a trimmed picture's quads clipped to
    // its stored pixels.
    const std::vector<Vertex>& verticesToDraw(const DrawList& drawList);
    // The list's batches over the viewport, which is that many points.
    void drawBatches(const DrawList& drawList, Size points);

    std::string canvasSelector_;
    int context_;
    std::unique_ptr<Gl> gl_;
    bool lost_ = false;  // between the context's loss and its restoring
    Letterbox letterbox_;
    TextureCopies<unsigned> copies_;  // GL texture names, 0 for none
    std::vector<Vertex> clipped_;
};

}  // namespace engine
