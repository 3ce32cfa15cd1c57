/*
 * Tests the choice of scaler for a picture from its stored and shown sizes: bilinear where it
 * shrinks, bicubic otherwise.
 */
#include <gtest/gtest.h>

#include <QSize>
#include <string>

#include "playback/PictureConversion.h"

namespace {

TEST(PictureConversionTest, BilinearOnlyWherePicturesAreMadeSmallerOnBothSides)
{
    const struct
    {
        const char* what;
        // Bilinear needs one side to shrink and neither to grow. A default QSize has sides of -1,
        // smaller than any picture, yet must give bicubic.
        QSize stored, shown;
        std::string scaler;
    } cases[] = {
        {"2160p on a 1080p screen", {3840, 2160}, {1920, 1080}, "bilinear"},
        {"1080p beside the panel", {1920, 1080}, {1790, 1007}, "bilinear"},
        {"upright phone video, narrower only", {1080, 1920}, {607, 1920}, "bilinear"},
        {"shown at its own size", {1280, 720}, {1280, 720}, "bicubic"},
        {"720p fullscreen", {1280, 720}, {1920, 1080}, "bicubic"},
        {"anamorphic: wider, lower", {720, 576}, {900, 506}, "bicubic"},
        {"not shown", {1920, 1080}, {}, "bicubic"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PictureScaler(c.stored, c.shown), c.scaler) << c.what;
}

} // namespace
