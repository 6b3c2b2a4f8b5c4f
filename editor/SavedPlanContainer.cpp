// The saved-plan container: the plan description with, when asked for, the
// whole plan packed (compact JSON, zlib, base64). It is what the server, the
// offline plan files and partner apps receive.

#include <algorithm>
#include <exception>
#include <optional>

#include "core/Text.h"
#include "core/TextHelpers.h"
#include "drawing/CQVRMapping.h"
#include "editor/CQVRBaseApp_Edit.h"
#include "editor/IntegrationCall.h"
#include "model/CQVRData.h"
#include "persistence/CTagBuffer.h"
#include "persistence/DescriptionXml.h"

namespace {

// A mapping that changes nothing: the description's figures do not depend
// on how the plan is shown.
CQVRMapping NeutralMapping()
{
    // A new mapping has origin and centre 0, all scales 1 and the unit scale.
    return CQVRMapping();
}

} // namespace

std::string CQVRBaseApp_Edit::m_GetDocumentAsXml(CQVRData& plan, bool includePackedPlan, const std::string& xmlVersion,
                                                 bool forPartner)
{
    if (plan.m_documentOpen == 0)
        return "<error>nodocument</error>";

    CTagBuffer buffer;
    buffer.m_OpenTag("tempcontainer");

    // The description reports the energy view's figures: the view is on while
    // it is written and put back afterwards, also when writing fails. The
    // recalculation takes over the mapping it is given, so the user's view
    // (zoom and pan) is put back by recalculating in it.
    const bool energyView = m_energyView;
    const std::optional<int32_t> selection = m_energyViewSelection;
    const CQVRMapping viewMapping = plan.m_mapping;
    const bool writingDescription = m_writingDescriptionXml;
    auto restore = [&] {
        m_writingDescriptionXml = writingDescription;
        m_energyView = energyView;
        m_energyViewSelection = selection;
        plan.m_RecalculatePlan(viewMapping, energyView);
        plan.m_mapping = viewMapping;
    };
    try {
        m_writingDescriptionXml = true;
        m_energyView = true;
        m_energyViewSelection.reset();
        plan.m_RecalculatePlan(NeutralMapping(), true);
        buffer.m_OpenTag("main");
        DescriptionSources sources;
        sources.programVersion = m_GetVersionText();
        sources.strings = m_GetStrings();
        WriteDescriptionXml(buffer, sources, plan, xmlVersion, !forPartner);
        if (m_integrationCall && m_integrationCall->m_HasActiveDetails()
            && (m_integrationCall->m_GetCallingAppType() != 1 || !forPartner)) {
            // The name comes from the partner's call: escaped, it can neither
            // close an element nor open another.
            const std::string name = Text::m_EscapeXml(m_integrationCall->m_GetCallingAppName());
            buffer.m_AppendText(name.empty() ? std::string("<source />\r\n") : "<source>" + name + "</source>\r\n");
        }
        buffer.m_CloseTag("main");
    } catch (...) {
        restore();
        throw;
    }
    restore();

    if (includePackedPlan) {
        if (const std::string packed = m_GetPackedPlan(); !packed.empty())
            buffer.m_AppendText("<qvrfile>" + packed + "</qvrfile>\r\n");
    }
    buffer.m_CloseTag("tempcontainer");

    std::string result = ExtractTagValue(buffer.m_GetText(), "tempcontainer");
    std::replace(result.begin(), result.end(), '\\', '/');
    return result;
}
