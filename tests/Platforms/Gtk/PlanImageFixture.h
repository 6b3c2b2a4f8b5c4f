#pragma once

// The plan of the plan image tests and the decoders they read images with:
// libpng and libjpeg, not the renderer's own code.

#include <cstdint>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include <jpeglib.h>
#include <nlohmann/json.hpp>
#include <png.h>

#include "model/CFloor.h"
#include "model/CNormalWall.h"
#include "model/CQVRData.h"
#include "model/CRoom.h"
#include "tests/support/PlanFixture.h"

namespace PlanImageFixture {

// Ground floor: an L-shaped room (its notch at the top right) and a
// rectangle to its right with a door and a window; upper floor: a square
// room whose top wall is curved, lying further right than the ground floor.
inline std::string FixturePlanText()
{
    tarvex_test::FakePlan p;
    auto ground = p.plan->m_AddFloor(0);
    p.addRoom(*ground, {CMPoint(0, 0), CMPoint(3000, 0), CMPoint(3000, 2000), CMPoint(6000, 2000), CMPoint(6000, 5000),
                        CMPoint(0, 5000)});
    auto side = p.addRectangle(*ground, 6000, 0, 4000, 5000);
    p.addItem(*side, 6, 1000);
    p.addItem(*side, 0, 2500);
    auto upper = p.plan->m_AddFloor(1);
    auto curved = p.addRoom(*upper, {CMPoint(4000, 0), CMPoint(10000, 0), CMPoint(10000, 5000), CMPoint(4000, 5000)});
    curved->m_walls[0]->m_MakeCurved(p.plan->m_mapping, p.plan.get());
    ground->m_isMainFloor = true;
    return p.plan->m_SaveDataToJson().dump();
}

inline const std::string& FixturePlan()
{
    static const std::string text = FixturePlanText();
    return text;
}

// A decoded image: 0x00RRGGBB pixels, row by row.
struct Decoded {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;
    uint32_t at(int x, int y) const { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
};

inline std::string ReadWholeFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline std::optional<Decoded> DecodePng(const std::string& bytes)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()))
        return std::nullopt;
    image.format = PNG_FORMAT_RGB;
    std::vector<unsigned char> rgb(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr))
        return std::nullopt;
    Decoded decoded{static_cast<int>(image.width), static_cast<int>(image.height), {}};
    for (size_t i = 0; i + 2 < rgb.size(); i += 3)
        decoded.pixels.push_back((uint32_t(rgb[i]) << 16) | (uint32_t(rgb[i + 1]) << 8) | rgb[i + 2]);
    return decoded;
}

inline std::optional<Decoded> DecodeJpeg(const std::string& bytes)
{
    if (bytes.size() < 4 || static_cast<unsigned char>(bytes[0]) != 0xFF || static_cast<unsigned char>(bytes[1]) != 0xD8)
        return std::nullopt;
    jpeg_decompress_struct info{};
    jpeg_error_mgr error{};
    info.err = jpeg_std_error(&error);
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&info, TRUE);
    info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info);
    Decoded decoded{static_cast<int>(info.output_width), static_cast<int>(info.output_height), {}};
    std::vector<unsigned char> row(size_t(info.output_width) * 3);
    while (info.output_scanline < info.output_height) {
        JSAMPROW rows[1] = {row.data()};
        jpeg_read_scanlines(&info, rows, 1);
        for (size_t i = 0; i + 2 < row.size(); i += 3)
            decoded.pixels.push_back((uint32_t(row[i]) << 16) | (uint32_t(row[i + 1]) << 8) | row[i + 2]);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return decoded;
}

} // namespace PlanImageFixture
