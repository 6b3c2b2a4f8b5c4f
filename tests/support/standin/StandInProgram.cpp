// tarvex-standin: the stand-in of the cloud and render services as a
// program of its own, to run the editor against by hand or from a test that
// starts processes. It prints its accounts, its base addresses and the
// config.txt lines the editor needs to use it, serves until SIGINT or
// SIGTERM, then stops cleanly. Each account has its own style entry, each
// plan given and each plan the editor saves is listed, downloaded, drawn
// and has an image set of its own (HeldPlans.h).

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <iostream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/support/standin/HeldPlans.h"
#include "tests/support/standin/Render3dRoutes.h"
#include "tests/support/standin/StandIn.h"

#ifdef TARVEX_STANDIN_PLAN_IMAGES
#include "Platforms/Gtk/PlanImageRendererGtk.h"
#endif

namespace {

// Goes to standard output for --help and to standard error after each message from Fail, so an
// option added to the loop in main needs its lines here too.
constexpr const char* kUsage =
    "usage: tarvex-standin [options]\n"
    "  --cert FILE         PEM certificate chain of the TLS listeners (with --key)\n"
    "  --key FILE          PEM private key of that certificate\n"
    "  --ca FILE           PEM certificate of the authority that signed it, named\n"
    "                      as ServiceCaFile in the config lines printed\n"
    "  --api-key KEY       the application API key the service accepts\n"
    "  --account E:P       an account with e-mail E and password P (repeatable)\n"
    "  --plan ID:FILE      hold the plan of FILE (plan text) as plan ID, whose\n"
    "                      images the render host draws and which the first\n"
    "                      account lists and downloads (repeatable)\n"
    "  --first-port N      listen on N (API), N+1 (API, TLS), N+2 (render),\n"
    "                      N+3 (render, TLS) instead of free ports\n"
    "  --record DIR        write every request received, byte for byte, to\n"
    "                      DIR/<number>-<host>.http\n"
    "  --help              this text\n";

// Returns 2 for main to hand on as the exit status, which keeps a wrong command line apart from
// the 1 that an exception gives.
int Fail(const std::string& message) {
    std::cerr << "tarvex-standin: " << message << "\n" << kUsage;
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    using namespace tarvex_test::standin;
    std::string certificatePath;
    std::string keyPath;
    std::string authorityPath;
    std::string apiKey;
    std::string recordFolder;
    std::vector<std::string> accounts;
    std::vector<std::pair<std::int64_t, std::string>> plans;
    StandInOptions options;
#ifdef TARVEX_STANDIN_PLAN_IMAGES
    options.m_planImages = std::make_shared<PlanImageRendererGtk>();
#endif

    std::vector<std::string> arguments(argv + 1, argv + argc);
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& option = arguments[i];
        if (option == "--help") {
            std::cout << kUsage;
            return 0;
        }
        // Every option but --help takes a value, so this check serves them all. It comes before
        // the name is looked at: an unknown option in last place is reported as lacking its value.
        if (i + 1 >= arguments.size()) {
            return Fail("missing value after " + option);
        }
        const std::string& value = arguments[++i];
        if (option == "--cert") {
            certificatePath = value;
        } else if (option == "--key") {
            keyPath = value;
        } else if (option == "--ca") {
            std::error_code ignored;
            // Made absolute because it is printed as ServiceCaFile, where a relative path would
            // depend on the folder the editor is started in.
            authorityPath = std::filesystem::absolute(value, ignored).string();
            if (!std::ifstream(value)) {
                return Fail("--ca takes a readable file");
            }
        } else if (option == "--api-key") {
            apiKey = value;
        } else if (option == "--account") {
            // Only the presence of a colon is checked. The text is split at the first one further
            // down, so a password may contain colons and an e-mail may not.
            if (value.find(':') == std::string::npos) {
                return Fail("--account takes e-mail:password");
            }
            accounts.push_back(value);
        } else if (option == "--plan") {
            std::size_t colon = value.find(':');
            std::int64_t id = 0;
            // At most 12 digits may stand before the first colon, so the 64-bit id cannot
            // overflow. For "42:plan.txt" colon is 2 and id goes 0, 4, 42; later colons belong to
            // the file name.
            bool digits = colon != std::string::npos && colon > 0 && colon <= 12;
            for (std::size_t c = 0; digits && c < colon; ++c) {
                digits = value[c] >= '0' && value[c] <= '9';
                id = id * 10 + (value[c] - '0');
            }
            std::ifstream file(digits ? value.substr(colon + 1) : std::string(), std::ios::binary);
            if (!digits || !file) {
                return Fail("--plan takes id:file of a readable file");
            }
            plans.emplace_back(id, std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()));
        } else if (option == "--first-port") {
            int port = 0;
            for (char c : value) {
                // 70000 marks a value that cannot be a port, and once reached it stays. "8080"
                // gives 8, 80, 808, 8080, while "80a1" turns to 70000 at the "a" and the last
                // digit cannot bring it back. The bound also keeps the multiplication within int.
                port = (c >= '0' && c <= '9' && port < 70000) ? port * 10 + (c - '0') : 70000;
            }
            // The service takes four ports in a row, so the highest start is 65532, whose fourth
            // port is 65535.
            if (value.empty() || port < 1 || port > 65532) {
                return Fail("--first-port takes a port from 1 to 65532");
            }
            options.m_firstPort = static_cast<std::uint16_t>(port);
        } else if (option == "--record") {
            recordFolder = value;
        } else {
            return Fail("unknown option " + option);
        }
    }
    // True when exactly one of the two was given; neither means no TLS identity is set below.
    if (certificatePath.empty() != keyPath.empty()) {
        return Fail("--cert and --key go together");
    }

    // The signals are taken by sigwait below, in this thread only: block
    // them before the service's thread starts, which inherits the mask.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    try {
        if (!certificatePath.empty()) {
            options.m_tls = TlsIdentity::FromFiles(certificatePath, keyPath);
        }
        if (!recordFolder.empty()) {
            // The folder name is captured by value because the function moves into the service
            // with the options. The folder must exist already, since opening a file does not
            // create it.
            options.m_onRecord = [recordFolder](const RecordedRequest& request) {
                std::string number = std::to_string(request.m_index + 1);
                // Pads to six digits so that the files sort in order of arrival: index 0 becomes
                // "000001". The condition keeps the unsigned subtraction from wrapping for a
                // longer number, which is left as it is.
                number.insert(0, number.size() < 6 ? 6 - number.size() : 0, '0');
                std::ofstream file(recordFolder + "/" + number + "-" + std::string(HostName(request.m_host)) + ".http",
                                   std::ios::binary);
                file << request.m_raw;
            };
        }
        StandIn service(std::move(options));
        std::string appApiKey;
        std::string statusKey;
        {
            // The state is held only inside this block. The two keys printed further down are
            // therefore copied into variables declared outside it.
            LockedState state = service.m_State();
            if (!apiKey.empty()) {
                state->m_appApiKey = apiKey;
            }
            std::int32_t firstAccount = 0;
            for (const std::string& account : accounts) {
                std::size_t colon = account.find(':');
                const Account& made = state->m_AddAccount(account.substr(0, colon), account.substr(colon + 1));
                std::cout << "account " + made.m_email + " " + std::to_string(made.m_accountId) + "\n";
                GiveAccountItsOwnStyle(*state, made.m_accountId);
                // 0 stands for no account yet, so the first one on the command line is kept as the
                // holder of the plans.
                if (firstAccount == 0) {
                    firstAccount = made.m_accountId;
                }
            }
            const std::string now = TimeStampNow();
            for (auto& [id, text] : plans) {
                // The first account holds the plan: listed, downloaded and
                // with an image set of its own.
                if (firstAccount != 0 && id > 0 && id < 1000000000) {
                    // The range makes the cast to 32 bits lossless, since parsing lets through ids
                    // of up to 12 digits. A plan outside it, or given without an account, gets
                    // only its text kept by the next statement.
                    HoldPlan(*state, firstAccount, static_cast<std::int32_t>(id), text, now);
                }
                // Must follow HoldPlan, which still reads the text that is moved away here. When
                // an id is given twice, the later file's text replaces the earlier one.
                state->m_planTexts[id] = std::move(text);
            }
            HoldReceivedPlans(*state);
            appApiKey = state->m_appApiKey;
            statusKey = state->m_Extension<Render3dStore>().m_statusKey;
        }
        for (Host host : {Host::Api, Host::Render}) {
            for (bool tls : {false, true}) {
                // A listener whose port is 0 gets no line.
                if (service.m_Port(host, tls) != 0) {
                    std::cout << HostName(host) << (tls ? "-tls " : " ") << service.m_BaseUrl(host, tls) << "\n";
                }
            }
        }
        // The lines of the editor's config.txt that point it here.
        const bool tls = service.m_Port(Host::Api, true) != 0;
        // Both base addresses use the one choice made from the API host's TLS port, so the editor
        // is never pointed at TLS for one host and plain HTTP for the other.
        std::cout << "config ApiBaseUrl=" << service.m_BaseUrl(Host::Api, tls) << "\n";
        std::cout << "config RenderBaseUrl=" << service.m_BaseUrl(Host::Render, tls) << "\n";
        std::cout << "config AppApiKey=" << appApiKey << "\n";
        std::cout << "config ThreeDStatusKey=" << statusKey << "\n";
        if (!authorityPath.empty()) {
            std::cout << "config ServiceCaFile=" << authorityPath << "\n";
        }
        // std::endl flushes. Output to a pipe is buffered, so without it a test that waits for
        // "ready" could wait for ever.
        std::cout << "ready" << std::endl;

        int received = 0;
        // SIGINT and SIGTERM have been blocked since before the service was made, so one that came
        // during start-up is still pending and ends this wait at once.
        sigwait(&stopSignals, &received);
        service.m_Stop();
    } catch (const std::exception& error) {
        // Reached when the certificate files, the service or the set-up of the state throw; the
        // status is then 1.
        std::cerr << "tarvex-standin: " << error.what() << "\n";
        return 1;
    }
    return 0;
}
