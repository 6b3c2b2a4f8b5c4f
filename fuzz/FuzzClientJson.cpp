// Feeds arbitrary bytes to the plan text reader, then builds what a calling
// partner app receives for the plan: the client JSON, the JSON result
// document around it and the full XML result with the compact description
// (real item classes, real floor meshes and heat-loss sections, the property
// descriptions as describer). Each must parse: the JSON texts as JSON, the
// XML result as XML; building them must not fail.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string_view>

#include <nlohmann/json.hpp>
#include <pugixml.hpp>

#include "FuzzerFlags.h"
#include "PlanRoundTrip.h"
#include "api/partner/ClientJson.h"
#include "api/partner/IntegrationResults.h"
#include "editor/descriptions/Descriptions.h"
#include "persistence/CTagBuffer.h"
#include "persistence/DescriptionXml.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    fuzz_flags::AddModelTargetDefaults(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz_plan::RealPlanServices real;
    auto plan = std::make_shared<CQVRData>(real.services);
    try {
        plan->m_LoadDataFromText(std::string_view(reinterpret_cast<const char*>(data), size));
    } catch (const std::exception&) {
        return 0;
    }
    Tarvex::editor::Descriptions descriptions(nullptr);
    plan->m_services.describer = &descriptions;
    DescriptionSources sources;
    sources.programVersion = "9.6.4.23643";

    const std::string json = Tarvex::partner::ClientJsonText(Tarvex::partner::BuildClientJson(sources, *plan));
    if (!nlohmann::json::accept(json))
        std::abort();
    const std::string result = Tarvex::partner::BuildIntegrationResultJsonText(
        Tarvex::partner::BuildClientJson(sources, *plan), "S<&\"1", "42");
    if (!nlohmann::json::accept(result))
        std::abort();

    CTagBuffer buffer;
    buffer.m_OpenTag("main");
    WriteDescriptionXml(buffer, sources, *plan, "2025091700", false);
    buffer.m_CloseTag("main");
    const std::string xml = Tarvex::partner::BuildResultXmlText(
        "S<&\"1", 3, "", Tarvex::partner::CompactDescriptionXml(buffer.m_TakeText()));
    // The result is a list of elements; under one root it is a document.
    pugi::xml_document document;
    const std::string rooted = "<r>" + xml + "</r>";
    if (!document.load_buffer(rooted.data(), rooted.size()))
        std::abort();
    plan->m_services.describer = nullptr;
    return 0;
}
