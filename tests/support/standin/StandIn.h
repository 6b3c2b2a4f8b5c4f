#pragma once

// A local stand-in of the cloud service (API host) and the render service
// (render host), for tests and for running the program against by hand
// (the tarvex-standin program).
//
// Starting one opens HTTP/1.1 listeners on 127.0.0.1 at free ports: for
// each host a plain one and, when a TLS identity is given, a TLS one. One
// thread of its own serves every connection; the destructor (or m_Stop)
// closes every connection and joins it.
//
//   StandIn service({.m_tls = TlsIdentity{certificatePem, keyPem}});
//   std::string base = service.m_BaseUrl(Host::Api, true);   // "https://127.0.0.1:40123"
//
// What a request gets, in this order:
//   1. a scripted reply for its host and path (any method), when a test
//      set one (m_Script): a status, body and Content-Type, a delay, a
//      connection closed before or during the reply, an endless body, a
//      long body made as it is sent, raw bytes, or a sequence of them;
//   2. otherwise the route table (Routes.h): the service's routes
//      (ServiceRoutes.h) and whatever a test added with m_AddRoute;
//   3. 404 when no route takes the path.
// Every request is recorded byte for byte as received (after TLS), headers
// included, with its parsed form and the status it got (m_Recorded); so are
// malformed requests (answered 400 and closed) and plain bytes sent to a
// TLS listener (closed without reply).
//
// Adding the route of a new request (for all tests): write a function
// AddXxxRoutes(RouteTable&) in a file of this folder, declare it in
// ServiceRoutes.h and call it from InstallServiceRoutes. Each route is
//   routes.m_Add(Host::Api, "POST", PathPattern::Qirt("/ReceivePlan"),
//                [](const RouteCall& call, ServiceState& state) {
//                    auto ids = CheckRequestToken(call, state);  // the token's check
//                    if (!ids) return UnauthorizedReply();        // 401
//                    nlohmann::json body = call.m_request.m_JsonBody();
//                    ...                                          // read and change state
//                    return HttpReply::Json(200, {{"strFailed", ""}});
//                });
// Data the route keeps goes into ServiceState (a member, or a struct of the
// route group's own through state.m_Extension<T>()). A single test adds a
// route of its own with m_AddRoute; it ranks above an equal one.
//
// Thread safety: every member may be called from any thread. The service
// state, the routes and the scripts share one lock, which route handlers run
// under; a test that holds m_State() must not wait for a reply meanwhile,
// and a route handler must not stop the stand-in.

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/standin/Http.h"
#include "tests/support/standin/Routes.h"
#include "tests/support/standin/ServiceState.h"

namespace tarvex_test::standin {

struct RecordedRequest {
    std::size_t m_index = 0;         // 0, 1, 2 ... in the order received
    std::uint64_t m_connection = 0;  // 1, 2 ... per accepted connection
    Host m_host = Host::Api;
    bool m_tls = false;              // received over TLS
    std::string m_raw;               // the bytes as received
    HttpRequest m_request;           // parsed; empty when m_error is set
    std::string m_error;             // why it could not be parsed, or "plain bytes on a TLS listener"
    int m_status = 0;                // the status answered; 0 when closed without a status line
};

// A certificate chain and its private key, PEM text.
struct TlsIdentity {
    std::string m_certificatePem; // the server's certificate first, then any intermediates
    std::string m_keyPem;

    // Reads both from files; throws std::runtime_error when one cannot be read.
    static TlsIdentity FromFiles(const std::string& certificatePath, const std::string& keyPath);
};

struct StandInOptions {
    // Without one, only the plain listeners open.
    std::optional<TlsIdentity> m_tls;
    RequestParser::Limits m_limits;
    // The service's routes (ServiceRoutes.h); off for a bare server whose
    // routes the test adds itself.
    bool m_serviceRoutes = true;
    // 0: free ports. Otherwise the API host listens on this port (TLS on the
    // next) and the render host on the two after.
    std::uint16_t m_firstPort = 0;
    // Called on the stand-in's thread with every request as it is recorded.
    std::function<void(const RecordedRequest&)> m_onRecord;
    // The renderer of the render host's plan images (ServiceState::
    // m_planImages); none: every render holds the fixed image.
    std::shared_ptr<Tarvex::editor::PlanImageRenderer> m_planImages;
};

// One scripted answer.
struct ScriptedReply {
    enum class Kind {
        Reply,            // m_reply, whole
        CloseBeforeReply, // close the connection without a byte
        CloseDuringReply, // send m_reply's head (its whole Content-Length)
                          // and m_sentBodyBytes of its body, then close
        EndlessBody,      // send m_reply's head, then body bytes until the
                          // client goes or the stand-in stops
        LongBody,         // send m_reply's head with Content-Length
                          // m_longBodyBytes, then that many body bytes made
                          // as they go (never held whole), then close
        Raw               // send m_raw as it is, then close
    };
    Kind m_kind = Kind::Reply;
    HttpReply m_reply;
    std::chrono::milliseconds m_delay{0}; // waited before anything is sent
    std::size_t m_sentBodyBytes = 0;
    bool m_chunked = true; // EndlessBody: chunked coding, else no length and no end
    std::uint64_t m_longBodyBytes = 0;
    std::string m_raw;

    // Status and body; contentType empty: no Content-Type header.
    static ScriptedReply Status(int status, std::string body = {}, std::string contentType = "application/json");
    static ScriptedReply Json(int status, const nlohmann::json& body);
    static ScriptedReply CloseBeforeReply();
    static ScriptedReply CloseDuringReply(int status, std::string body, std::size_t sentBodyBytes,
                                          std::string contentType = "application/json");
    static ScriptedReply EndlessBody(std::string contentType = "application/json", bool chunked = true);
    // A whole reply of any size, e.g. one just above a client's bound.
    static ScriptedReply LongBody(std::uint64_t bytes, std::string contentType = "application/octet-stream");
    static ScriptedReply Raw(std::string bytes);

    // This reply after a delay.
    ScriptedReply m_After(std::chrono::milliseconds delay) const;
};

// What a script does once its sequence is used up.
enum class ScriptEnd {
    ToRoutes,  // the script is dropped: the routes answer again
    RepeatLast // the last reply answers every later request
};

class StandIn;

// The service state, held locked.
class LockedState {
public:
    ServiceState* operator->() { return m_state; }
    ServiceState& operator*() { return *m_state; }

private:
    friend class StandIn;
    LockedState(std::mutex& mutex, ServiceState& state) : m_lock(mutex), m_state(&state) {}
    std::unique_lock<std::mutex> m_lock;
    ServiceState* m_state;
};

class StandIn {
public:
    explicit StandIn(StandInOptions options = {});
    ~StandIn();
    StandIn(const StandIn&) = delete;
    StandIn& operator=(const StandIn&) = delete;

    // Closes the listeners and every connection and joins the thread; later
    // calls do nothing.
    void m_Stop();

    // The port of a listener; 0 for a TLS listener without a TLS identity.
    std::uint16_t m_Port(Host host, bool tls) const;
    // "http://127.0.0.1:port" or "https://<hostName>:port".
    std::string m_BaseUrl(Host host, bool tls, std::string_view hostName = "127.0.0.1") const;

    // Adds a route (Routes.h); it ranks above an equal one added before.
    void m_AddRoute(Host host, std::string method, PathPattern pattern, RouteHandler handler);

    // Scripts the replies of the requests to a path (any method), one reply
    // per request in order; replaces an earlier script of the same pattern.
    void m_Script(Host host, PathPattern pattern, std::vector<ScriptedReply> replies,
                  ScriptEnd end = ScriptEnd::RepeatLast);
    void m_ClearScripts();

    // The service state, locked while the result lives.
    LockedState m_State();

    std::vector<RecordedRequest> m_Recorded() const;
    // The recorded requests to a host whose path is this one.
    std::vector<RecordedRequest> m_RecordedTo(Host host, std::string_view path) const;
    // Waits until at least count requests are recorded; false on time-out.
    bool m_WaitForRecorded(std::size_t count, std::chrono::milliseconds timeout) const;
    void m_ClearRecorded();

    // Connections accepted by a listener, and TLS handshakes that failed on
    // a host's TLS listener (an untrusted or refused certificate).
    std::size_t m_Connections(Host host, bool tls) const;
    std::size_t m_TlsHandshakeFailures(Host host) const;

    struct Impl;

private:
    std::unique_ptr<Impl> m_impl;
};

} // namespace tarvex_test::standin
