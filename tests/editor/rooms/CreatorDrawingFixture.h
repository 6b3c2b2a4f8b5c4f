#pragma once

// A recording surface that keeps each drawing call as a record (kind,
// colours, opacities, widths, geometry, texts), and a headless editor whose
// room creator is laid out by hand, for the tests of the creator's
// preparation and drawing.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/CRealPoint.h"
#include "core/CRealRect.h"
#include "editor/FramePreparation.h"
#include "editor/rooms/ChosenCornerGeometry.h"
#include "editor/rooms/CornerMath.h"
#include "editor/rooms/RoomCreatorStartPaths.h"
#include "tests/editor/rooms/EditorCreatorFixture.h"
#include "tests/editor/rooms/HandLaidCorners.h"
#include "tests/support/FixedWidthMeasurer.h"
#include "tests/support/RecordingDrawing.h"
#include "ui/CQVRIfcUI.h"
#include "ui/UINumberPadCpp.h"

namespace tarvex_test {

struct DrawOp {
    std::string kind;
    int colour = 0;
    float opacity = 1.0F;
    float width = 0.0F;
    int dash = 0;
    CRealRect rect;
    std::vector<CRealPoint> points;
    std::string text;
    bool fit = false;
    int alpha1 = 0;
    int colour2 = 0;
    int alpha2 = 0;
    int bold = 0;
    double size = 0.0;
};

class OpRecordingDrawing : public RecordingDrawing {
public:
    std::vector<DrawOp> ops;

    static DrawOp Make(const std::string& kind, int colour = 0, float opacity = 1.0F, float width = 0.0F, int dash = 0)
    {
        DrawOp op;
        op.kind = kind;
        op.colour = colour;
        op.opacity = opacity;
        op.width = width;
        op.dash = dash;
        return op;
    }

    void m_DrawLine(const CRealPoint& from, const CRealPoint& to, int colour, float opacity, int dashKind,
                    float width) override
    {
        DrawOp op = Make("line", colour, opacity, width, dashKind);
        op.points = {from, to};
        ops.push_back(op);
    }
    void m_FillRect(const CRealRect& rect, int colour, float opacity) override
    {
        DrawOp op = Make("fillRect", colour, opacity);
        op.rect = rect;
        ops.push_back(op);
    }
    void m_DrawRect(const CRealRect& rect, float width, int colour, float opacity) override
    {
        DrawOp op = Make("drawRect", colour, opacity, width);
        op.rect = rect;
        ops.push_back(op);
    }
    void m_FillRectangle(const CRealRect& rect, int colour, float opacity) override
    {
        DrawOp op = Make("fillRectangle", colour, opacity);
        op.rect = rect;
        ops.push_back(op);
    }
    void m_DrawRectangle(const CRealRect& rect, int colour, int dashKind, float width, float opacity) override
    {
        DrawOp op = Make("drawRectangle", colour, opacity, width, dashKind);
        op.rect = rect;
        ops.push_back(op);
    }
    void m_FillPolygonSkia(const std::vector<CRealPoint>& points, int colour, int, float opacity) override
    {
        DrawOp op = Make("fillPolygon", colour, opacity);
        op.points = points;
        ops.push_back(op);
    }
    void m_FillPolygonWithHoles(const std::vector<CRealPoint>& points, const std::vector<std::vector<CRealPoint>>& holes,
                                int colour, int, float opacity) override
    {
        DrawOp op = Make("fillPolygonWithHoles", colour, opacity);
        op.points = points;
        op.alpha1 = static_cast<int>(holes.size());
        ops.push_back(op);
    }
    void m_DrawPolygonSkia(const std::vector<CRealPoint>& points, int colour, int dashKind, float width,
                           float opacity) override
    {
        DrawOp op = Make("drawPolygon", colour, opacity, width, dashKind);
        op.points = points;
        ops.push_back(op);
    }
    void m_FillPolygonGradient(const std::vector<CRealPoint>& points, const CRealPoint& from, const CRealPoint& to,
                               int colour1, int alpha1, int colour2, int alpha2) override
    {
        DrawOp op = Make("gradient", colour1);
        op.points = points;
        op.points.push_back(from);
        op.points.push_back(to);
        op.alpha1 = alpha1;
        op.colour2 = colour2;
        op.alpha2 = alpha2;
        ops.push_back(op);
    }
    void m_FillPolygon(const std::vector<CRealPoint>& points, const std::vector<bool>&, int colour,
                       float opacity) override
    {
        DrawOp op = Make("fillPolygon", colour, opacity);
        op.points = points;
        ops.push_back(op);
    }
    void m_DrawPolygon(const std::vector<CRealPoint>& points, const std::vector<bool>&, int colour,
                       float width) override
    {
        DrawOp op = Make("drawPolygon", colour, 1.0F, width);
        op.points = points;
        ops.push_back(op);
    }
    bool m_DrawImageByNameInRect(const std::string& name, const CMRect& rect, bool fit, bool) override
    {
        DrawOp op = Make("image");
        op.text = name;
        op.rect = CRealRect(rect.m_left, rect.m_top, rect.m_right, rect.m_bottom);
        op.fit = fit;
        ops.push_back(op);
        return true;
    }
    void m_DrawTextAtPoint(const CRealPoint& point, const std::string& text, const TextStyle& style, int) override
    {
        DrawOp op = Make("text", static_cast<int>(style.m_colour));
        op.points = {point};
        op.text = text;
        op.bold = style.m_weight;
        op.size = style.m_size;
        ops.push_back(op);
    }

    // The records of the kind (and colour, when given).
    std::vector<DrawOp> of(const std::string& kind, int colour = -1) const
    {
        std::vector<DrawOp> found;
        for (const DrawOp& op : ops)
            if (op.kind == kind && (colour < 0 || op.colour == colour))
                found.push_back(op);
        return found;
    }
    int count(const std::string& kind, int colour = -1) const { return static_cast<int>(of(kind, colour).size()); }
    // Index of the first record of the kind and colour (and number of
    // points, when given); -1 when none.
    int first(const std::string& kind, int colour = -1, size_t points = 0) const
    {
        for (size_t i = 0; i < ops.size(); ++i)
            if (ops[i].kind == kind && (colour < 0 || ops[i].colour == colour)
                && (points == 0 || ops[i].points.size() == points))
                return static_cast<int>(i);
        return -1;
    }
    bool hasText(const std::string& text) const
    {
        return std::any_of(ops.begin(), ops.end(),
                           [&](const DrawOp& op) { return op.kind == "text" && op.text == text; });
    }
};

// A creator from scratch on the main floor of a plan of two floors (no
// start wall, no corner), drawn at 10 plan units a pixel with the plan's
// (0, 0) at the device point (100, 100).
struct CreatorDrawingFixture : EditorCreatorFixture {
    static constexpr int32_t t = RoomCreatorFixture::thickness;
    OpRecordingDrawing drawing;
    FixedWidthMeasurer measurer;

    CreatorDrawingFixture()
    {
        plan->m_AddFloor(1);
        Tarvex::editor::StartRoomCreatorFromScratch(editor);
        drawing.m_mapping = plan->m_mapping;
        drawing.clientRect = CMRect(0, 0, 1024, 768);
    }
    Tarvex::editor::roomcreator::RoomCreator& c() { return creator(); }

    // Real corners at the points, followed by an automatic corner square to
    // the last wall, with the geometry filled by hand.
    void realCorners(const std::vector<CMPoint>& points, bool automatic = true)
    {
        std::vector<CornerSpec> specs;
        for (const CMPoint& point : points)
            specs.push_back(CornerSpec{point});
        if (automatic && points.size() >= 2)
            specs.push_back(CornerSpec{points.back() + turned(points.back() - points[points.size() - 2]), false, true});
        c().m_dragMode = -1;
        c().m_proposedCorner = points.empty() ? CMPoint() : points.back();
        c().m_draggerPosition = c().m_proposedCorner;
        layOut(specs);
    }
    // Real corners and a wall being dragged from the last one to the point,
    // with an automatic corner after it.
    void draggedTo(const std::vector<CMPoint>& points, const CMPoint& dragged)
    {
        std::vector<CornerSpec> specs;
        for (const CMPoint& point : points)
            specs.push_back(CornerSpec{point});
        specs.push_back(CornerSpec{dragged, true});
        specs.push_back(CornerSpec{dragged + turned(dragged - points.back()), false, true});
        c().m_dragMode = 18;
        c().m_proposedCorner = dragged;
        c().m_draggerPosition = dragged;
        c().m_drawingStarted = true;
        layOut(specs);
    }
    // 1000 plan units square to the vector (a quarter turn).
    static CMPoint turned(const CMPoint& v)
    {
        CMPoint out(-v.m_y, v.m_x);
        return Tarvex::editor::roomcreator::math::Scaled(out, 1000);
    }
    void layOut(const std::vector<CornerSpec>& specs) { LayOutCornersByHand(c(), mapping(), specs, t); }
    void draw(bool interactive = true)
    {
        drawing.ops.clear();
        c().m_Draw(editor, drawing, &measurer, interactive);
    }
    void prepare(bool interactive = true) { c().m_PrepareForDrawing(editor, nullptr, mapping(), interactive); }
    // The creator's number pad opened, with the text typed on it.
    void typeOnPad(const std::string& text)
    {
        if (!ui) {
            ui = std::make_shared<Tarvex::editor::ui::CQVRIfcUI>();
            editor.m_SetUiServices(ui);
        }
        c().m_numberPadWanted = true;
        c().m_OpenNumberPad(editor);
        ASSERT_TRUE(ui->m_GetNumberPadUi());
        ui->m_GetNumberPadUi()->m_entryText = text;
    }
    std::shared_ptr<Tarvex::editor::ui::CQVRIfcUI> ui;
    // The editor's frame preparation, which prepares the creator through the
    // room-tool role with the current floor's draw data.
    void frame()
    {
        Tarvex::editor::FramePreparer preparer;
        Tarvex::editor::PrepareFrame(preparer, editor);
    }
    // Every floor's rooms with their sections and outlines.
    void recalculateAll()
    {
        Tarvex::RoomCalculator calculator;
        for (const auto& each : plan->m_floors)
            each->m_RecalculateRooms(calculator, false, plan->m_mapping);
    }
};

} // namespace tarvex_test
