/*
 * Answers repeated one-line measurements from a hash map and passes misses, wrapped texts and line
 * splits to the measurer beneath. The key holds every argument of the measurement, so a hit needs
 * no further check. The scale is not part of the key, so m_SetScale has to run before the first
 * measurement at a new scale.
 */
#include "drawing/KeptTextMeasures.h"

#include <functional>

#include "core/HashCombine.h"

std::size_t KeptTextMeasures::KeyHash::operator()(const Key& key) const
{
    std::size_t hash = std::hash<std::string>{}(std::get<0>(key));
    HashCombine(hash, std::hash<std::string>{}(std::get<1>(key)));
    HashCombine(hash, std::hash<double>{}(std::get<2>(key)));
    // Packs the flags into separate bits, so that each of the eight combinations hashes a
    // different number: bold with underline gives 1 + 4 = 5.
    HashCombine(hash, (std::get<3>(key) ? 1u : 0u) | (std::get<4>(key) ? 2u : 0u) | (std::get<5>(key) ? 4u : 0u));
    return hash;
}

void KeptTextMeasures::m_SetScale(int64_t scale)
{
    // Setting the same scale every frame must leave the map alone, or nothing would survive from
    // one frame to the next.
    if (scale == m_scale)
        return;
    m_scale = scale;
    m_kept.clear();
}

CQVRDrawTextMeasurer::Size KeptTextMeasures::m_MeasureText(const std::string& text, const std::string& fontName,
                                                           double size, bool bold, bool italic, bool underline)
{
    Key key(text, fontName, size, bold, italic, underline);
    if (const auto found = m_kept.find(key); found != m_kept.end())
        return found->second;
    const Size measured = m_measurer.m_MeasureText(text, fontName, size, bold, italic, underline);
    // Emptying comes before the insertion, so the map never holds more than s_maxKept entries. The
    // size just measured is a local copy and is not lost with the rest.
    if (m_kept.size() >= s_maxKept)
        m_kept.clear();
    m_kept.emplace(std::move(key), measured);
    return measured;
}

CQVRDrawTextMeasurer::Size KeptTextMeasures::m_MeasureTextInWidth(const std::string& text,
                                                                  const std::string& fontName, double size, bool bold,
                                                                  bool italic, bool underline, float width)
{
    return m_measurer.m_MeasureTextInWidth(text, fontName, size, bold, italic, underline, width);
}

std::vector<CQVRDrawTextMeasurer::Line> KeptTextMeasures::m_SplitTextToLines(const std::string& text,
                                                                             const std::string& fontName, double size,
                                                                             bool bold, bool italic, bool underline,
                                                                             float maxWidth)
{
    return m_measurer.m_SplitTextToLines(text, fontName, size, bold, italic, underline, maxWidth);
}
