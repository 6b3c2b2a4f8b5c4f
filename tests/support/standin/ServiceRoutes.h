#pragma once

// The routes of the stand-in service, in groups. Every stand-in starts with
// InstallServiceRoutes; a group of routes for new requests is a function
// AddXxxRoutes(RouteTable&) in a file of its own in this folder, declared
// here and called from InstallServiceRoutes.
//
// API host:
//   GET  /check-connection              200 {"connected": true}
//   POST /SendIssueToTechnicalSupport   a report body: "Customer", "File",
//                                       "Method", "Line", "Explanation" and
//                                       "Details" as texts, "Details" holding
//                                       JSON text; kept in m_supportReports,
//                                       200 {"strFailed": ""}; another body
//                                       400 {"Message": ...}
// Render host:
//   POST /create                        a JSON object with the API key under
//                                       "ApiKey" (else 401) and "Details",
//                                       "PlanId", "AccountCustomerId" (else
//                                       400); stores a blob holding
//                                       m_renderImage, 200 {"BlobName": name}.
//                                       With a plan image renderer
//                                       (m_planImages) the blob holds the plan
//                                       of m_planTexts under "PlanId" drawn as
//                                       the image name "Details" asks; an
//                                       unknown plan or name, a 3D name or a
//                                       failed drawing give 200 {"strFailed":
//                                       reason} and no blob
//   GET  /download-blob-with-name/<key>/<blob>
//                                       the blob's bytes as "image/png",
//                                       "image/jpeg" or "application/pdf" by
//                                       its extension; 401 for another key,
//                                       404 for an unknown blob

#include "tests/support/standin/Routes.h"

namespace tarvex_test::standin {

void InstallServiceRoutes(RouteTable& routes);

void AddConnectivityRoutes(RouteTable& routes);
void AddSupportRoutes(RouteTable& routes);
void AddRenderRoutes(RouteTable& routes);
// The plans kept for download and their information (PlanRoutes.h).
void AddPlanRoutes(RouteTable& routes);
// The Fennlock's batches of plans (FennlockRoutes.h).
void AddFennlockRoutes(RouteTable& routes);
// The account's plan list and plan deletion (PlanListRoutes.h).
void AddPlanListRoutes(RouteTable& routes);
// The log-in, the account information and the upload of local data files
// (AccountRoutes.h).
void AddAccountRoutes(RouteTable& routes);
// The plans received from the program (ReceivePlanRoutes.h).
void AddReceivePlanRoutes(RouteTable& routes);
// The account's customers: delete, choose for images, transfer, edit, add
// (CustomerRoutes.h).
void AddCustomerRoutes(RouteTable& routes);
// Sign-up, account deletion and password recovery (SignUpRoutes.h).
void AddSignUpRoutes(RouteTable& routes);
// The image styles kept per plan (StyleRoutes.h).
void AddStyleRoutes(RouteTable& routes);
// New saved styles and the logo upload (SavedStyleRoutes.h).
void AddSavedStyleRoutes(RouteTable& routes);
// The plan's image format sent from the type-and-size page
// (ImageFormatRoutes.h).
void AddImageFormatRoutes(RouteTable& routes);
// The image request id of a set and the e-mail of made images
// (ImageExportRoutes.h).
void AddImageExportRoutes(RouteTable& routes);
// The 3D render requests and status calls (Render3dRoutes.h).
void AddRender3dRoutes(RouteTable& routes);
// The plans the plan repair job mends (Find9462Routes.h).
void AddFind9462Routes(RouteTable& routes);
// A partner app's plan looked up and its saved notice (PartnerRoutes.h).
void AddPartnerRoutes(RouteTable& routes);

// 401 with {"Message": "Unauthorized"}: the answer of every failed check.
HttpReply UnauthorizedReply();

} // namespace tarvex_test::standin
