#pragma once

// The role objects the editor holds, one per part of the editor that fills a
// seam of its core; each is null until set, and the editor's getters make a
// neutral one on first use (editor/EditorRoles.cpp).

#include <memory>

namespace Tarvex::editor {

class CatalogueServices;
class CloudServices;
class DescriptionServices;
class DialogServices;
class ExportServices;
class EpcServices;
class FrameServices;
class InputServices;
class ItemEditorServices;
class ItemMenuServices;
class MeshEditorServices;
class PartnerServices;
class RoomToolServices;
class ServerServices;
class StyleServices;
class ToolbarServices;
class UiServices;

struct EditorRoles {
    std::shared_ptr<InputServices> input;
    std::shared_ptr<FrameServices> frame;
    std::shared_ptr<UiServices> ui;
    std::shared_ptr<ToolbarServices> toolbar;
    std::shared_ptr<RoomToolServices> roomTool;
    std::shared_ptr<CatalogueServices> catalogue;
    std::shared_ptr<ItemEditorServices> itemEditor;
    std::shared_ptr<ItemMenuServices> itemMenu;
    std::shared_ptr<MeshEditorServices> meshEditor;
    std::shared_ptr<ServerServices> server;
    std::shared_ptr<DescriptionServices> descriptions;
    std::shared_ptr<DialogServices> dialogs;
    std::shared_ptr<ExportServices> exports;
    std::shared_ptr<StyleServices> styles;
    std::shared_ptr<EpcServices> epc;
    std::shared_ptr<CloudServices> cloud;
    std::shared_ptr<PartnerServices> partner;
};

} // namespace Tarvex::editor
