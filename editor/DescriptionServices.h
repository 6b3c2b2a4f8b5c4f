#pragma once

// The description role: the property description contents the editor sets
// up on its first pass and whose laid-out sections it forgets when the view
// changes size. The descriptions fill it (editor/descriptions/); by default
// there are no contents. Set by the composition root
// (CQVRBaseApp_Edit::m_SetDescriptionServices).

class CQVRBaseApp_Edit;

namespace Tarvex::editor {

class DescriptionServices {
public:
    DescriptionServices();
    virtual ~DescriptionServices();
    DescriptionServices(const DescriptionServices&) = delete;
    DescriptionServices& operator=(const DescriptionServices&) = delete;

    // Makes the description contents, one empty section per phrase-book key,
    // when there are none yet.
    virtual void m_CreateContentsIfMissing(CQVRBaseApp_Edit& /*editor*/) { }
    // Every section is laid out again when next shown.
    virtual void m_ClearContentsSectionFlags(CQVRBaseApp_Edit& /*editor*/) { }
};

} // namespace Tarvex::editor
