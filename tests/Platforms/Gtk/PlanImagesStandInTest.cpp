// The stand-in's render host drawing real plan images: "/create" over TLS
// for a plan the service holds, then the download, gives the image the
// renderer draws when called directly; refused names, 3D names and unknown
// plans give "strFailed" and no blob.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "PlanImageFixture.h"
#include "Platforms/Gtk/PlanImageRendererGtk.h"
#include "tests/standin/StandInClient.h"
#include "tests/support/standin/StandIn.h"
#include "tests/support/standin/StyleRoutes.h"
#include "tests/support/standin/TestCertificates.h"

namespace PlanImagesStandInTest {

using namespace tarvex_test::standin;
using namespace PlanImageFixture;

constexpr std::int64_t kPlanId = 4711;

struct StandInImages : ::testing::Test {
    TestCertificates certificates = TestCertificates::Make();
    std::unique_ptr<StandIn> service;
    std::string apiKey;

    StandInImages()
    {
        StandInOptions options;
        options.m_tls = certificates.m_server.m_Identity();
        options.m_planImages = std::make_shared<PlanImageRendererGtk>();
        service = std::make_unique<StandIn>(std::move(options));
        LockedState state = service->m_State();
        state->m_planTexts[kPlanId] = FixturePlan();
        apiKey = state->m_appApiKey;
    }

    standin_client::Exchange Tls(const std::string& bytes)
    {
        standin_client::ExchangeOptions options;
        options.m_timeout = std::chrono::milliseconds(60000);
        options.m_limit = 64 * 1024 * 1024;
        return standin_client::SendTls(service->m_Port(Host::Render, true), bytes,
                                       certificates.m_authority.m_certificatePem, "127.0.0.1", options);
    }

    // The reply of "/create" for the details and plan id.
    nlohmann::json Create(const nlohmann::json& details, const nlohmann::json& planId)
    {
        const nlohmann::json body
            = {{"ApiKey", apiKey}, {"Details", details}, {"PlanId", planId}, {"AccountCustomerId", 0}};
        const auto exchange = Tls(standin_client::Post("/create", body.dump()));
        EXPECT_EQ(exchange.m_error, "");
        EXPECT_EQ(exchange.m_Status(), 200);
        return nlohmann::json::parse(exchange.m_Body(), nullptr, false);
    }
};

TEST_F(StandInImages, CreateThenDownloadGivesTheRenderersImage)
{
    const nlohmann::json reply = Create("1024x768-f0-crop.png", kPlanId);
    ASSERT_TRUE(reply.contains("BlobName")) << reply.dump();
    const std::string blob = reply["BlobName"].get<std::string>();
    const auto download = Tls(standin_client::Get("/download-blob-with-name/" + apiKey + "/" + blob));
    ASSERT_EQ(download.m_Status(), 200);
    EXPECT_TRUE(download.m_HasHeader("Content-Type: image/png"));
    const auto served = DecodePng(download.m_Body());
    ASSERT_TRUE(served.has_value());

    Tarvex::editor::PlanImageRequest request;
    request.m_floor = 0;
    request.m_cropped = 1;
    std::string error;
    const auto direct = DecodePng(PlanImageRendererGtk().m_RenderToBytes(FixturePlan(), request, error));
    ASSERT_EQ(error, "");
    ASSERT_TRUE(direct.has_value());
    EXPECT_EQ(served->width, 1024);
    EXPECT_EQ(served->height, 768);
    EXPECT_TRUE(served->pixels == direct->pixels);
}

// The image served is drawn in the plan's 2D style as the service holds it
// (the last SetStyle), so a scheme chosen on a style page is in the
// download: here the same image as the renderer draws for that style.
TEST_F(StandInImages, TheServedImageIsDrawnInThePlansStyle)
{
    const std::string style = "fc=6;rgc=FF0000,00FF00,0000FF,FFFFFF,FFFFFF,000000,000000,000000,000000";
    service->m_State()->m_Extension<StyleStore>().m_styles2d[static_cast<std::int32_t>(kPlanId)] = style;
    const nlohmann::json reply = Create("1024x768-f0-crop.png", kPlanId);
    ASSERT_TRUE(reply.contains("BlobName")) << reply.dump();
    const auto download
        = Tls(standin_client::Get("/download-blob-with-name/" + apiKey + "/" + reply["BlobName"].get<std::string>()));
    const auto served = DecodePng(download.m_Body());
    ASSERT_TRUE(served.has_value());

    Tarvex::editor::PlanImageRequest request;
    request.m_floor = 0;
    request.m_cropped = 1;
    request.m_style = style;
    std::string error;
    const auto styled = DecodePng(PlanImageRendererGtk().m_RenderToBytes(FixturePlan(), request, error));
    request.m_style.clear();
    const auto plain = DecodePng(PlanImageRendererGtk().m_RenderToBytes(FixturePlan(), request, error));
    ASSERT_TRUE(styled.has_value());
    ASSERT_TRUE(plain.has_value());
    EXPECT_TRUE(served->pixels == styled->pixels);
    EXPECT_FALSE(served->pixels == plain->pixels);
    // The first room of the floor in the first patchwork colour.
    EXPECT_EQ(served->at(300, 450), 0xFF0000u);
}

TEST_F(StandInImages, AJpegNameGivesAJpegBlob)
{
    const nlohmann::json reply = Create("800x600-all.JPG", kPlanId);
    ASSERT_TRUE(reply.contains("BlobName")) << reply.dump();
    const auto download
        = Tls(standin_client::Get("/download-blob-with-name/" + apiKey + "/" + reply["BlobName"].get<std::string>()));
    EXPECT_TRUE(download.m_HasHeader("Content-Type: image/jpeg"));
    const auto image = DecodeJpeg(download.m_Body());
    ASSERT_TRUE(image.has_value());
    EXPECT_EQ(image->width, 800);
    EXPECT_EQ(image->height, 600);
}

TEST_F(StandInImages, UnknownPlansAndRefusedNamesGiveStrFailedAndNoBlobWhile3DNamesGiveAFixedPicture)
{
    struct Case {
        const char* what;
        nlohmann::json details;
        nlohmann::json planId;
    };
    for (const Case& c : {Case{"an unknown plan", "1024x768-f0.png", 1},
                          Case{"a plan id as text", "1024x768-f0.png", std::to_string(kPlanId)},
                          Case{"a refused name", "../1024x768-f0.png", kPlanId},
                          Case{"a size past the bounds", "4096x768-f0.png", kPlanId},
                          Case{"details that are no text", 1024, kPlanId},
                          Case{"a floor the plan lacks", "1024x768-f7.png", kPlanId}}) {
        const nlohmann::json reply = Create(c.details, c.planId);
        ASSERT_TRUE(reply.is_object()) << c.what;
        EXPECT_FALSE(reply.value("strFailed", std::string()).empty()) << c.what << ": " << reply.dump();
        EXPECT_FALSE(reply.contains("BlobName")) << c.what;
    }
    EXPECT_TRUE(service->m_State()->m_blobs.empty());
    // Nothing renders in 3D here: a 3D name of a known plan is answered with
    // a small fixed picture, stored like any other image.
    const nlohmann::json reply = Create("1024x768-3d-all.png", kPlanId);
    ASSERT_TRUE(reply.is_object());
    EXPECT_TRUE(reply.value("strFailed", std::string()).empty()) << reply.dump();
    EXPECT_TRUE(reply.contains("BlobName")) << reply.dump();
    EXPECT_EQ(service->m_State()->m_blobs.size(), 1u);
}

} // namespace PlanImagesStandInTest
