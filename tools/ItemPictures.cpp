// Item pictures: each item a button adds is made the way the catalogue makes
// it (kind, sub-type, symbol name and the creator's own values), put on the
// wall of a plain room, drawn by its own drawing code into display lists and
// replayed through the program's drawing surface, scaled so that the
// drawing fills the picture less a margin. The plan symbols (fittings,
// energy and fire-safety marks, shapes) come in through the items that carry
// their names, so a changed symbol changes its button.

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <stdexcept>
#include <vector>

#include "core/CMRect.h"
#include "core/ItemDrawTransform.h"
#include "drawing/CMetaDraw.h"
#include "drawing/CQVRMapping.h"
#include "drawing/MetaColour.h"
#include "drawing/MetaDrawReplay.h"
#include "drawing/symbols/Symbols.h"
#include "editor/ItemDragServices.h"
#include "editor/catalogue/ItemCatalogue.h"
#include "editor/catalogue/ItemCreators.h"
#include "editor/items/StairsEditors.h"
#include "model/CFloor.h"
#include "model/CNormalWall.h"
#include "model/CQVRData.h"
#include "model/CRoom.h"
#include "model/items/CRoomItem.h"
#include "model/items/ItemContext.h"
#include "model/items/RealItemCreator.h"
#include "model/items/fittings/CRoomItemCupboard.h"
#include "model/items/fittings/CRoomItemFireplace.h"
#include "model/items/openings/CRoomItemDoorKinds.h"
#include "model/items/stairs/CRoomItemStairsSpiral.h"
#include "model/items/stairs/RoomItemStairsNormal.h"
#include "model/items/stairs/StairSegment.h"
#include "Platforms/Gtk/CQVRDrawTextMeasurerGtk.h"
#include "Platforms/Gtk/DrawingEditorGtk.h"
#include "strings/Strings_en_gb.h"
#include "tools/ImageMakers.h"

namespace tarvex_images {

namespace {

// The walls behind doors and windows, a mid grey (drawn through the given
// colour's code, 0x00BBGGRR).
constexpr int32_t kWallGrey = 0x77767B;
// The paper white of the toolbar's pictures (0xRRGGBB).
constexpr uint32_t kPaper = 0xF6F5F4;

// A premultiplied ARGB pixel of the plan's drawing in the toolbar's
// colours: each channel's 0 to 255 stretched onto ink to paper.
uint32_t ToToolbarColours(uint32_t pixel)
{
    const uint32_t alpha = pixel >> 24;
    if (alpha == 0)
        return pixel;
    uint32_t result = alpha << 24;
    for (const int shift : {16, 8, 0}) {
        const uint32_t premultiplied = (pixel >> shift) & 0xFF;
        const uint32_t value = std::min<uint32_t>(255, (premultiplied * 255 + alpha / 2) / alpha);
        const uint32_t ink = (kInk >> shift) & 0xFF;
        const uint32_t paper = (kPaper >> shift) & 0xFF;
        const uint32_t mapped = (ink * (255 - value) + paper * value + 127) / 255;
        result |= ((mapped * alpha + 127) / 255) << shift;
    }
    return result;
}

using Tarvex::editor::ItemCatalogue;
using Tarvex::editor::NewItemSettings;

// Buttons that open a group of items show one item of the group.
const std::map<std::string, std::string>& GroupPictures()
{
    static const std::map<std::string, std::string> groups = {
        {"door.png", "door_single.png"},
        {"stairs.png", "stairsfrontstraightl.png"},
        {"stairstshape.png", "stairstshapefront.png"},
        {"stairsrearrightmenu.png", "stairsrearright.png"},
        {"stairsrearright2menu.png", "stairsrearright2.png"},
        {"shapemenu.png", "shape_white.png"},
        {"energy_epc.png", "energy_bir.png"},
        {"firemenu.png", "foam_extinguisher.png"},
    };
    return groups;
}

class PictureContext : public Tarvex::ItemContext {
public:
    explicit PictureContext(CQVRData* plan) : m_plan(plan) { }
    CQVRData* m_GetData() const override { return m_plan; }

private:
    CQVRData* m_plan;
};

CQVRMapping Mapping(double originX, double originY, const CMPoint& centre, double scale)
{
    CQVRMapping mapping;
    mapping.m_deviceOrigin
        = CMPoint(static_cast<int32_t>(std::lround(originX)), static_cast<int32_t>(std::lround(originY)));
    mapping.m_planCentre = centre;
    mapping.m_fitScale = scale;
    mapping.m_zoomFactor = 1.0;
    mapping.m_effectiveScale = scale;
    mapping.m_scale = static_cast<int64_t>(scale * 100000.0);
    return mapping;
}

} // namespace

// A plain room 8000 by 6000 whose walls run clockwise on the screen from
// (0, 0); items stand on its top wall, drawn into the room below it.
struct ItemPictures::Plan {
    Tarvex::editor::Strings_en_gb strings;
    ItemCatalogue catalogue = Tarvex::editor::BuildItemCatalogue(strings, false);
    ItemCatalogue thinCatalogue = Tarvex::editor::BuildItemCatalogue(strings, true);
    std::shared_ptr<CQVRData> plan = std::make_shared<CQVRData>();
    std::shared_ptr<CFloor> floor = std::make_shared<CFloor>(*plan);
    std::shared_ptr<CRoom> room;
    PictureContext context{plan.get()};
    CQVRDrawTextMeasurerGtk measurer;

    Plan()
    {
        plan->m_floors.push_back(floor);
        floor->m_isMainFloor = true;
        room = std::make_shared<CRoom>(floor, &floor->m_rooms, nullptr, 0);
        floor->m_rooms.push_back(room);
        int32_t id = 1;
        for (const CMPoint& corner : {CMPoint(0, 0), CMPoint(8000, 0), CMPoint(8000, 6000), CMPoint(0, 6000)}) {
            auto wall = std::make_shared<CNormalWall>(room);
            wall->m_id = id++;
            wall->m_start = corner;
            room->m_walls.push_back(wall);
        }
        room->m_LinkWalls();
        room->m_CalcWallVectors();
    }

    std::shared_ptr<NewItemSettings> entry(const std::string& name) const
    {
        const std::string& id = GroupPictures().count(name) != 0 ? GroupPictures().at(name) : name;
        if (auto found = Tarvex::editor::FindCatalogueEntry(catalogue, id))
            return found;
        return Tarvex::editor::FindCatalogueEntry(thinCatalogue, id);
    }

    // The item the entry adds, on the middle of the top wall; null for an
    // entry that adds no item with a drawing of its own.
    std::shared_ptr<CRoomItem> make(const NewItemSettings& entry, const std::string& stem)
    {
        const std::shared_ptr<CNormalWall> wall = room->m_walls.front();
        Tarvex::RealItemCreator c(wall);
        const int32_t sub = entry.m_entrySubNumber;
        const Tarvex::IEditorRoomItemCreator* creator = entry.m_creator.get();
        std::shared_ptr<CRoomItem> item;
        switch (entry.m_entryNumber) {
        case 0:
            item = sub == 1 ? c.m_CreateWindowSquareBay()
                : sub == 2  ? c.m_CreateWindowAngledBay()
                : sub == 3  ? c.m_CreateWindowBow()
                : sub == 4  ? c.m_CreateWindowSkylight()
                            : c.m_CreateWindowNormal();
            break;
        case 1:
            item = c.m_CreateFireplace(0);
            if (auto* fireplace = dynamic_cast<CRoomItemFireplace*>(item.get())) {
                const auto* maker = dynamic_cast<const Tarvex::editor::RoomItemFireplaceEditorCreator*>(creator);
                const int32_t kind = maker != nullptr ? maker->m_kind : 1;
                fireplace->m_size = 900;
                fireplace->m_depth = 500;
                fireplace->m_chimney = (kind == 0 || kind == 2) ? 1 : 0;
                fireplace->m_hasChimney = fireplace->m_chimney;
                fireplace->m_hasHearth = (kind == 1 || kind == 2) ? 1 : 0;
            }
            break;
        case 2:
            item = c.m_CreateRadiator(sub);
            if (item) {
                item->m_size = 500;
                item->m_depth = 70;
            }
            break;
        case 3:
            item = c.m_CreateStairsNormal(0);
            break;
        case 4: {
            // A cupboard is walled off with a door of its kind; its own
            // drawing needs the editor's wall thicknesses, so the picture
            // shows the door of that kind, boxed (see m_Painter).
            const auto* maker = dynamic_cast<const Tarvex::editor::RoomItemCupboardNormalEditorCreator*>(creator);
            const int32_t kind = maker != nullptr ? maker->m_doorKind : 0;
            item = kind == 1 ? c.m_CreateDoorDouble(1)
                : kind == 3  ? c.m_CreateDoorOpening(3)
                : kind == 4  ? c.m_CreateDoorSliding(4)
                : kind == 5  ? c.m_CreateDoorFolding(5)
                             : c.m_CreateDoorSingle(0);
            if (item)
                item->m_size = kind == 1 ? 1200 : 800;
            break;
        }
        case 6:
            item = sub == 1 ? c.m_CreateDoorDouble(1)
                : sub == 2  ? c.m_CreateDoorPatio(2)
                : sub == 3  ? c.m_CreateDoorOpening(3)
                : sub == 4  ? c.m_CreateDoorSliding(4)
                : sub == 5  ? c.m_CreateDoorFolding(5)
                : sub == 6  ? c.m_CreateDoorBifold(6)
                            : c.m_CreateDoorSingle(0);
            if (auto* door = dynamic_cast<RoomItemDoorBifold*>(item.get()))
                if (const auto* maker = dynamic_cast<const Tarvex::editor::RoomItemDoorBifoldEditorCreator*>(creator)) {
                    door->m_leftPanels = static_cast<uint32_t>(maker->m_leftPanels);
                    door->m_rightPanels = static_cast<uint32_t>(maker->m_rightPanels);
                }
            break;
        case 7:
            item = c.m_CreateGarageDoor();
            if (item) {
                item->m_size = 2400;
                item->m_depth = 300;
            }
            break;
        case 9:
            item = c.m_CreateBath(sub);
            break;
        case 10:
            item = c.m_CreateBasin(1, true);
            break;
        case 11:
            item = c.m_CreateToilet(-1);
            break;
        case 12:
            item = c.m_CreateShower(-1);
            break;
        case 13:
            item = c.m_CreateSink(-1, entry.m_text);
            if (item)
                item->m_special = 1;
            break;
        case 14:
            item = c.m_CreateHob(sub);
            break;
        case 17:
            item = c.m_CreateWall();
            if (item) {
                item->m_size = 1200;
                item->m_depth = 100;
            }
            break;
        case 18:
            item = c.m_CreateSpace(-1);
            if (item) {
                item->m_size = 900;
                item->m_depth = 600;
            }
            break;
        case 31:
            item = c.m_CreateCustom(-1);
            break;
        case 32:
            item = c.m_CreateWorktop2();
            if (item) {
                item->m_size = 1800;
                item->m_depth = 600;
            }
            break;
        case 37:
            item = c.m_CreateStairsSpiral(0);
            if (auto* spiral = dynamic_cast<CRoomItemStairsSpiral*>(item.get()))
                if (const auto* maker
                    = dynamic_cast<const Tarvex::editor::RoomItemStairsSpiralEditorCreator*>(creator)) {
                    spiral->m_spare[0] = maker->m_direction;
                    spiral->m_spare[1] = maker->m_turns;
                }
            break;
        case 45:
            item = c.m_CreateASHP();
            break;
        case 47:
            item = c.m_CreateGSHP();
            break;
        case 48:
            item = c.m_CreateWaterCylinder();
            break;
        default:
            return nullptr;
        }
        if (!item)
            return nullptr;
        if (item->m_scriptName.empty())
            item->m_scriptName = entry.m_text;
        // An entry without a symbol name whose picture is named after a
        // symbol (the compass) shows that symbol.
        if (item->m_scriptName.empty() && entry.m_entryNumber == 31 && Tarvex::symbols::CreateSymbol(stem))
            item->m_scriptName = stem;
        item->m_onSide = 4000;
        if (item->m_size <= 0)
            item->m_size = 900;
        if (item->m_depth <= 0)
            item->m_depth = item->m_size;
        room->m_items.push_back(item);
        item->m_RecalculatePosition();
        if (auto* stairs = dynamic_cast<Tarvex::RoomItemStairsNormal*>(item.get())) {
            const auto* maker = dynamic_cast<const Tarvex::editor::RoomItemStairsNormalEditorCreator*>(creator);
            if (maker != nullptr) {
                Tarvex::editor::PlaceNewNormalStairs(*stairs,
                                                     {maker->m_side, maker->m_turn, maker->m_tShape, maker->m_layout},
                                                     CMPoint(4000, 200), CMPoint(4000, 200), plan->m_mapping);
                stairs->m_ClearCachedDrawing();
                stairs->m_RebuildParts();
            }
        }
        return item;
    }

    // Both drawings of the item (the plan's first and second pass).
    std::vector<std::unique_ptr<CMetaDraw>> lists(const std::shared_ptr<CRoomItem>& item)
    {
        std::vector<std::unique_ptr<CMetaDraw>> result;
        // An item of a plan symbol is drawn by its symbol, as on the plan.
        if (auto symbol = Tarvex::symbols::CreateSymbol(item->m_GetScriptName())) {
            auto list = std::make_unique<CMetaDraw>(nullptr, item, std::make_unique<ItemDrawTransform>());
            symbol->Draw(*item, *list, item->m_GetDrawTransform(&context));
            result.push_back(std::move(list));
            return result;
        }
        // A fireplace's second drawing is the full-size hearth every kind
        // shares; its button shows the kind's own drawing.
        const bool both = dynamic_cast<CRoomItemFireplace*>(item.get()) == nullptr;
        for (const bool second : {false, true}) {
            if (second && !both)
                continue;
            auto list = std::make_unique<CMetaDraw>(nullptr, item, std::make_unique<ItemDrawTransform>());
            if (second)
                item->m_CreateExtraMetaDraw(&context, *list);
            else
                item->m_CreateMetaDraw(&context, *list, nullptr);
            if (list->m_GetCount() > 0)
                result.push_back(std::move(list));
        }
        return result;
    }

    void replay(DrawingEditorGtk& surface, std::vector<std::unique_ptr<CMetaDraw>>& drawings,
                const std::shared_ptr<CRoomItem>& item, int32_t given = static_cast<int32_t>(kInk))
    {
        // Straight and turning stairs draw their flights straight onto the
        // surface, in plan units.
        if (const auto* stairs = dynamic_cast<const Tarvex::RoomItemStairsNormal*>(item.get())) {
            surface.m_transformApplied = 1;
            surface.m_SetScaleTransform();
            Tarvex::DrawStairSegments(surface, *stairs, true);
            surface.m_transformApplied = 0;
            surface.m_ResetTransform();
        }
        for (auto& list : drawings) {
            Tarvex::PrepareMetaDrawForReplay(*list, &measurer, surface.m_mapping, false, false);
            Tarvex::MetaReplayOptions options;
            options.inPlan = false;
            options.givenColour = given;
            Tarvex::ReplayMetaDraw(surface, *list, options);
        }
    }
};

ItemPictures::ItemPictures() : m_plan(std::make_unique<Plan>()) { }
ItemPictures::~ItemPictures() = default;

Painter ItemPictures::m_Painter(const std::string& imageName)
{
    const std::shared_ptr<NewItemSettings> entry = m_plan->entry(imageName);
    if (!entry)
        return nullptr;
    std::shared_ptr<CRoomItem> item = m_plan->make(*entry, imageName.substr(0, imageName.size() - 4));
    if (!item)
        return nullptr;
    auto drawings = std::make_shared<std::vector<std::unique_ptr<CMetaDraw>>>(m_plan->lists(item));
    if (drawings->empty() && !dynamic_cast<Tarvex::RoomItemStairsNormal*>(item.get()))
        return nullptr;
    // Doors and windows are shown in a piece of their wall, a cupboard's
    // door also with the cupboard's sides and back.
    const bool boxed = entry->m_entryNumber == 4;
    const bool onWall = item->m_IsWallOpening();

    // Where the drawing lies: drawn at a small scale on a large surface
    // around the item, the box of the pixels it touched.
    constexpr int kProbe = 1200;
    constexpr double kProbeScale = 0.05;
    const CMPoint centre = item->m_position;
    DrawingEditorGtk probe(Mapping(kProbe / 2.0, kProbe / 2.0, centre, kProbeScale), kProbe, kProbe);
    m_plan->replay(probe, *drawings, item);
    int left = kProbe;
    int top = kProbe;
    int right = -1;
    int bottom = -1;
    for (int y = 0; y < kProbe; ++y)
        for (int x = 0; x < kProbe; ++x)
            if (probe.m_GetPixelAlpha(x, y) != 0) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    if (right < 0)
        return nullptr;
    const double unitsPerPixel = 1.0 / kProbeScale;
    const double boxLeft = centre.m_x + (left - kProbe / 2.0) * unitsPerPixel;
    const double boxTop = centre.m_y + (top - kProbe / 2.0) * unitsPerPixel;
    double boxWidth = (right - left + 1) * unitsPerPixel;
    double boxHeight = (bottom - top + 1) * unitsPerPixel;
    const CMPoint itemCentre(static_cast<int32_t>(std::lround(boxLeft + boxWidth / 2)),
                             static_cast<int32_t>(std::lround(boxTop + boxHeight / 2)));
    CMPoint boxCentre(static_cast<int32_t>(std::lround(boxLeft + boxWidth / 2)),
                      static_cast<int32_t>(std::lround(boxTop + boxHeight / 2)));

    Plan* plan = m_plan.get();
    // The wall piece (and the cupboard's box) behind the item, in plan units.
    auto wallBand = std::make_shared<std::vector<std::unique_ptr<CMetaDraw>>>();
    if (onWall || boxed) {
        auto band = std::make_unique<CMetaDraw>(nullptr, nullptr, std::make_unique<ItemDrawTransform>());
        const ItemDrawTransform identity;
        band->m_AddPen(MetaColour::Given);
        band->m_SetFill(1, MetaColour::Given);
        const int32_t reach = static_cast<int32_t>(boxWidth);
        const int32_t x = itemCentre.m_x;
        if (boxed) {
            const int32_t half = static_cast<int32_t>(boxWidth / 2) + 60;
            const int32_t depth = std::max<int32_t>(600, static_cast<int32_t>(boxHeight));
            band->m_AddRect(identity, CMRect(x - half - 100, -depth, x - half + 50, 100));
            band->m_AddRect(identity, CMRect(x + half - 50, -depth, x + half + 100, 100));
            band->m_AddRect(identity, CMRect(x - half - 100, -depth - 100, x + half + 100, -depth + 50));
            band->m_AddRect(identity, CMRect(x - half - 100, -100, x + half + 100, 100));
            // The picture holds the box and the door's swing.
            const double outerLeft = x - half - 100.0;
            const double outerTop = -depth - 100.0;
            const double outerBottom = std::max(boxTop + boxHeight, 100.0);
            boxWidth = 2.0 * (half + 100.0);
            boxHeight = outerBottom - outerTop;
            boxCentre = CMPoint(static_cast<int32_t>(std::lround(outerLeft + boxWidth / 2)),
                                static_cast<int32_t>(std::lround(outerTop + boxHeight / 2)));
        } else {
            band->m_AddRect(identity, CMRect(x - 2 * reach, -100, x + 2 * reach, 100));
        }
        wallBand->push_back(std::move(band));
    }
    // Keeps the item alive with its lists.
    return [plan, item, drawings, wallBand, onWall, boxed, boxCentre, boxWidth, boxHeight](cairo_t* cr, double w,
                                                                                           double h, int scale) {
        const double margin = std::max(2.0, std::min(w, h) / 12);
        const double fit = std::min((w - 2 * margin) / boxWidth, (h - 2 * margin) / boxHeight);
        DrawingEditorGtk::Settings settings;
        settings.deviceScale = scale;
        const int width = static_cast<int>(w);
        const int height = static_cast<int>(h);
        DrawingEditorGtk surface(nullptr, Mapping(w / 2, h / 2, boxCentre, fit), width, height, nullptr, nullptr,
                                 settings);
        if (onWall || boxed)
            plan->replay(surface, *wallBand, nullptr, kWallGrey);
        plan->replay(surface, *drawings, item);
        cairo_surface_t* image = surface.m_GetImage();
        cairo_surface_flush(image);
        // The plan's black and white become the toolbar's ink and paper
        // (greys and edges in between likewise), so that a picture reads as
        // a toolbar icon rather than as a piece of the plan.
        unsigned char* data = cairo_image_surface_get_data(image);
        const int stride = cairo_image_surface_get_stride(image);
        for (int y = 0; y < cairo_image_surface_get_height(image); ++y) {
            auto* row = reinterpret_cast<uint32_t*>(data + static_cast<std::size_t>(y) * stride);
            for (int x = 0; x < cairo_image_surface_get_width(image); ++x)
                row[x] = ToToolbarColours(row[x]);
        }
        cairo_surface_mark_dirty(image);
        cairo_set_source_surface(cr, image, 0, 0);
        cairo_paint(cr);
    };
}

} // namespace tarvex_images
