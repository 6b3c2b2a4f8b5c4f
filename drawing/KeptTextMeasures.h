#pragma once
// One-line text sizes kept from frame to frame. The labels a frame lays out
// again and again (the size label of every wall) show few different texts,
// so each text is measured once per font through the measurer beneath and
// its size kept until the view's scale changes, when every kept size is
// forgotten (labels sized in plan units get a new font size with each
// scale). Wrapped texts and line splits go straight to the measurer beneath.

#include <cstddef>
#include <cstdint>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "drawing/CQVRDrawTextMeasurer.h"

class KeptTextMeasures : public CQVRDrawTextMeasurer {
public:
    // More different texts than this at one scale start the list again, so
    // that it cannot grow without end.
    static constexpr std::size_t s_maxKept = 4096;

    explicit KeptTextMeasures(CQVRDrawTextMeasurer& measurer) : m_measurer(measurer) { }

    // The view's scale the next sizes are asked for; a scale other than the
    // last one forgets every size kept.
    void m_SetScale(int64_t scale);

    Size m_MeasureText(const std::string& text, const std::string& fontName, double size, bool bold, bool italic,
                       bool underline) override;
    Size m_MeasureTextInWidth(const std::string& text, const std::string& fontName, double size, bool bold, bool italic,
                              bool underline, float width) override;
    std::vector<Line> m_SplitTextToLines(const std::string& text, const std::string& fontName, double size, bool bold,
                                         bool italic, bool underline, float maxWidth) override;

    std::size_t m_GetKeptCount() const { return m_kept.size(); }

private:
    // Text, font name, size and the bold, italic and underline flags.
    using Key = std::tuple<std::string, std::string, double, bool, bool, bool>;
    struct KeyHash {
        std::size_t operator()(const Key& key) const;
    };

    CQVRDrawTextMeasurer& m_measurer;
    int64_t m_scale = 0;
    std::unordered_map<Key, Size, KeyHash> m_kept;
};
