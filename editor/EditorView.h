#pragma once

// The two layers the editor draws its view in: the main layer (plan, UI tree
// and everything that changes with the model or the UI; seven sub-layers)
// and the overlay (what an active drag draws over it). Each carries change
// flags that tell the paint pass what to redo: prepare the drawing data
// (first flag), repaint (second), rebuild the click list (third). Code that
// changes something visible sets flags; the painter tests and clears them.

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/CMRect.h"

namespace Tarvex::editor {

struct EditorLayers;

// What the painter keeps in a sub-layer; it derives its own drawings.
class LayerDrawing {
public:
    virtual ~LayerDrawing() = default;
};

class EditorView {
public:
    explicit EditorView(EditorLayers* layers) : m_layers(layers) { }
    virtual ~EditorView() = default;

    EditorView(const EditorView&) = delete;
    EditorView& operator=(const EditorView&) = delete;

    virtual bool m_IsChanged1() const = 0;
    virtual bool m_IsChanged2() const = 0;
    virtual bool m_IsChanged3() const = 0;
    virtual void m_ClearChanged1() = 0;
    virtual void m_ClearChanged2() = 0;
    virtual void m_ClearChanged3() = 0;
    virtual void m_ClearAllChanged() = 0;

    // Records a rectangle to repaint, merged with those listed: a listed one
    // that covers it absorbs it, one it covers is replaced by it; the all-zero
    // rectangle (the whole view) replaces the list and then absorbs everything.
    void m_AddDirtyRect(const CMRect& rect);

    EditorLayers* m_layers = nullptr;
    // Overlay: a tracker is active. Main layer: set at creation, not read.
    bool m_inUse = false;
    std::vector<CMRect> m_dirtyRects;
};

class LayerMain : public EditorView {
public:
    static constexpr int s_subLayerCount = 7;

    struct SubLayer {
        std::unique_ptr<LayerDrawing> drawing;
        bool prepare = true;
        bool repaint = true;
        bool clickList = true;
    };

    explicit LayerMain(EditorLayers* layers);

    bool m_IsChanged1() const override;
    bool m_IsChanged2() const override;
    bool m_IsChanged3() const override;
    void m_ClearChanged1() override;
    void m_ClearChanged2() override;
    void m_ClearChanged3() override;
    void m_ClearAllChanged() override;

    // Sets all three flags of the sub-layer.
    void m_SetChanged(int subLayer);

    std::array<SubLayer, s_subLayerCount> m_subLayers;
};

class LayerOverlay : public EditorView {
public:
    explicit LayerOverlay(EditorLayers* layers);

    bool m_IsChanged1() const override { return m_prepare; }
    bool m_IsChanged2() const override { return m_repaint; }
    bool m_IsChanged3() const override { return false; }
    void m_ClearChanged1() override { m_prepare = false; }
    void m_ClearChanged2() override { m_repaint = false; }
    void m_ClearChanged3() override { }
    void m_ClearAllChanged() override;

    std::unique_ptr<LayerDrawing> m_drawing;
    bool m_prepare = true;
    bool m_repaint = true;
};

// The editor's pair of layers; the overlay is destroyed first.
struct EditorLayers {
    EditorLayers() : m_main(this), m_overlay(this) { }
    EditorLayers(const EditorLayers&) = delete;
    EditorLayers& operator=(const EditorLayers&) = delete;

    LayerMain m_main;
    LayerOverlay m_overlay;
};

} // namespace Tarvex::editor
