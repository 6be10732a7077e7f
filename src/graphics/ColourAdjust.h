// Tone and saturation steps that make a layer's adjusted copy, and the weight table of
// the masked fades.
#pragma once

#include <array>
#include <cstdint>

#include "graphics/Layer.h"
#include "graphics/effects/FilterRows.h"

namespace vx {

// The 256-entry table of one tone channel value (0x80 leaves a channel unchanged,
// 0x00 makes it black, 0xFF white).
std::array<uint8_t, 256> toneTable(int channelValue);
// One pixel through the saturation step; exposed for the tests.
void saturatePixel(uint8_t* bgr, int saturation);

// Makes the layer's displayed pixels current for the frame: with tone or saturation
// not neutral an adjusted copy, rebuilt once per frame counter value through `rows`
// (the tone step, then the saturation step); otherwise the source. False (with the
// failure) when the copy cannot be allocated.
bool updateAdjustedCopy(Layer& layer, int64_t frameCounter, const effects::FilterRowSet& rows,
                        Failure* failure = nullptr);

// The pixels the layer shows with its tone and saturation as they are at this moment,
// for the commands that read what is displayed: a toned layer's adjusted copy is made
// again now (its tone, or the pixels, may have changed since the last frame, and a
// layer toned before its first frame has none yet). The failure when the copy cannot
// be allocated; null when the layer has no pixels.
Result<const LayerSurface*> currentDisplayPixels(Layer& layer, const effects::FilterRowSet& rows);

// Weights of the masked draws for mask values 0 ... 255, from the layer alpha A,
// mask progress P and mask softness S (256 = hard edge).
using MaskTable = std::array<int32_t, 256>;
MaskTable buildMaskTable(int alpha, int progress, int softness);

}  // namespace vx
