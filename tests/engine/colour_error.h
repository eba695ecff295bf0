// colour_error.h - how far a picture's pixels are from another's, as seen.
//
//   const ColourError error = colourError(fullColour, quantised);
//   EXPECT_TRUE(error.withinQuantisingBound()) << error;
//
// Both pictures are the same size. Channels are compared premultiplied by
// their alpha (what a pixel adds to whatever it is drawn over), so a colour
// under alpha 0 counts for nothing and a faint edge pixel for little; only
// pixels visible in either picture are counted, so a small sprite on a large
// transparent page is judged by itself.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <ostream>

#include "engine/image.h"

struct ColourError {
    double rootMeanSquare = 0;  // in levels of 255, over every channel of the visible pixels
    int largest = 0;            // in levels of 255, on one channel of one pixel

    // What the asset build's quantising (assets/CMakeLists.txt) may cost: no
    // more than 1.5 levels on average, about the finest step an 8-bit screen
    // shows (the pictures measure 1.2 at worst), and no pixel off by more
    // than 48, which only a shape's anti-aliased edge comes near (40 at
    // worst); a picture whose palette was lost or misread is off by hundreds.
    bool withinQuantisingBound() const { return rootMeanSquare <= 1.5 && largest <= 48; }
};

inline std::ostream& operator<<(std::ostream& out, const ColourError& error) {
    return out << "root mean square " << error.rootMeanSquare << " levels, largest " << error.largest;
}

inline ColourError colourError(const engine::Image& from, const engine::Image& to) {
    ColourError error;
    double squares = 0;
    std::size_t channels = 0;
    for (std::size_t pixel = 0; pixel + 3 < from.pixels.size(); pixel += 4) {
        const std::uint8_t* a = &from.pixels[pixel];
        const std::uint8_t* b = &to.pixels[pixel];
        if (a[3] == 0 && b[3] == 0) continue;
        for (int channel = 0; channel < 4; ++channel) {
            const double seenA = channel == 3 ? a[3] : a[channel] * a[3] / 255.0;
            const double seenB = channel == 3 ? b[3] : b[channel] * b[3] / 255.0;
            const double difference = seenA - seenB;
            squares += difference * difference;
            error.largest = std::max(error.largest, static_cast<int>(std::lround(std::abs(difference))));
            ++channels;
        }
    }
    if (channels > 0) error.rootMeanSquare = std::sqrt(squares / static_cast<double>(channels));
    return error;
}
