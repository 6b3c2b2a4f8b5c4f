/*
 * Runs an HTTP/1.1 server on a background thread, driven by one Asio io_context. m_Accept turns
 * each accepted socket into a Connection, which reads, parses, asks Impl::m_Decide for a
 * ScriptedReply, records the request and then acts on that reply. Connections and listeners belong
 * to that thread and need no lock, while the calls of a test reach the rest through two mutexes:
 * m_stateMutex for state, routes and scripts, m_recordMutex for records and counters. The
 * constructor sets everything up before the thread starts, and m_Stop posts the shutdown to the
 * thread and joins it.
 */
#include "tests/support/standin/StandIn.h"

#include <algorithm>
#include <array>
#include <condition_variable>
#include <deque>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

#include <fcntl.h>

#include <boost/asio.hpp>
#include <boost/asio/ssl.hpp>

#include "tests/support/standin/ServiceRoutes.h"

namespace tarvex_test::standin {

namespace asio = boost::asio;
using tcp = asio::ip::tcp;
using TlsStream = asio::ssl::stream<tcp::socket>;

namespace {

// Opens in binary mode so that the bytes arrive unchanged on every platform; an empty file gives
// an empty string, not an exception.
std::string ReadWholeFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        throw std::runtime_error("cannot read " + path);
    }
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

// The two overloads let Connection reach the TCP socket with the same call, whether or not TLS
// lies on top of it.
tcp::socket& Socket(tcp::socket& stream) {
    return stream;
}

tcp::socket& Socket(TlsStream& stream) {
    return stream.next_layer();
}

// Only text is lowered, and only in A to Z, so word must be given in lower case: "Keep-Alive"
// contains "keep-alive", but nothing contains "Close".
bool ContainsNoCase(std::string text, std::string_view word) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; });
    return text.find(word) != std::string::npos;
}

// Whether the client keeps the connection after this request.
bool KeepsAlive(const HttpRequest& request) {
    // Without the header the version decides: an HTTP/1.0 client must ask for keep-alive, while a
    // later one keeps the connection unless it says close.
    std::string connection = request.m_Header("Connection").value_or("");
    if (request.m_version == "HTTP/1.0") {
        return ContainsNoCase(connection, "keep-alive");
    }
    return !ContainsNoCase(connection, "close");
}

// m_replies is never empty here: m_Script stores no empty sequence and m_Decide leaves the last
// reply in place or drops the whole script. m_Decide relies on this when it takes front().
struct Script {
    Host m_host;
    PathPattern m_pattern;
    std::deque<ScriptedReply> m_replies;
    ScriptEnd m_end;
};

// What the stand-in's thread may close when it stops.
class Closable {
public:
    virtual ~Closable() = default;
    // May be called more than once for one connection, by its own handlers and by m_Stop, so an
    // implementation has to tolerate repeats.
    virtual void m_Close() = 0;
};

} // namespace

TlsIdentity TlsIdentity::FromFiles(const std::string& certificatePath, const std::string& keyPath) {
    return TlsIdentity{ReadWholeFile(certificatePath), ReadWholeFile(keyPath)};
}

ScriptedReply ScriptedReply::Status(int status, std::string body, std::string contentType) {
    ScriptedReply reply;
    reply.m_reply = HttpReply::Text(status, std::move(body), std::move(contentType));
    return reply;
}

ScriptedReply ScriptedReply::Json(int status, const nlohmann::json& body) {
    ScriptedReply reply;
    reply.m_reply = HttpReply::Json(status, body);
    return reply;
}

ScriptedReply ScriptedReply::CloseBeforeReply() {
    ScriptedReply reply;
    reply.m_kind = Kind::CloseBeforeReply;
    return reply;
}

// The cut is limited to the body's length: with a body of 5 bytes, a sentBodyBytes of 9 becomes 5
// and the reply goes out whole before the close.
ScriptedReply ScriptedReply::CloseDuringReply(int status, std::string body, std::size_t sentBodyBytes,
                                              std::string contentType) {
    ScriptedReply reply = Status(status, std::move(body), std::move(contentType));
    reply.m_kind = Kind::CloseDuringReply;
    reply.m_sentBodyBytes = std::min(sentBodyBytes, reply.m_reply.m_body.size());
    return reply;
}

// Starts from an empty 200 reply, of which only the head is used; m_Act makes the body bytes
// itself.
ScriptedReply ScriptedReply::EndlessBody(std::string contentType, bool chunked) {
    ScriptedReply reply = Status(200, {}, std::move(contentType));
    reply.m_kind = Kind::EndlessBody;
    reply.m_chunked = chunked;
    return reply;
}

ScriptedReply ScriptedReply::LongBody(std::uint64_t bytes, std::string contentType) {
    ScriptedReply reply = Status(200, {}, std::move(contentType));
    reply.m_kind = Kind::LongBody;
    reply.m_longBodyBytes = bytes;
    return reply;
}

ScriptedReply ScriptedReply::Raw(std::string bytes) {
    ScriptedReply reply;
    reply.m_kind = Kind::Raw;
    reply.m_raw = std::move(bytes);
    return reply;
}

// Works on a copy, so one reply can appear in a sequence both with and without a delay. A second
// call replaces the delay and does not add to it.
ScriptedReply ScriptedReply::m_After(std::chrono::milliseconds delay) const {
    ScriptedReply reply = *this;
    reply.m_delay = delay;
    return reply;
}

struct StandIn::Impl {
    // First member: destroyed last, after everything that uses it.
    asio::io_context m_io;
    // Null without a TLS identity. m_Accept dereferences it for TLS listeners alone, and the
    // constructor opens those only when it is set.
    std::unique_ptr<asio::ssl::context> m_ssl;

    // m_port is a copy taken once the acceptor is bound, so m_Port can answer from any thread,
    // also after the stop, without touching the acceptor.
    struct Listener {
        Host m_host;
        bool m_tls;
        tcp::acceptor m_acceptor;
        std::uint16_t m_port = 0;
    };
    // Held by pointer because the pending accept handlers keep a Listener reference, which must
    // survive growth of the vector. Filled before the thread starts and not changed afterwards,
    // hence read without a lock.
    std::vector<std::unique_ptr<Listener>> m_listeners;
    // Connections alive, touched only on the stand-in's thread.
    std::vector<std::weak_ptr<Closable>> m_connections;
    // Started as the last step of the constructor and joined by m_Stop.
    std::thread m_thread;
    std::mutex m_stopMutex;
    bool m_stopped = false;

    // State, routes and scripts.
    std::mutex m_stateMutex;
    // This member, the routes and the scripts are guarded by m_stateMutex.
    ServiceState m_state;
    RouteTable m_routes;
    std::vector<Script> m_scripts;

    // Recording.
    mutable std::mutex m_recordMutex;
    mutable std::condition_variable m_recordChanged;
    std::vector<RecordedRequest> m_recorded;
    // Counts on when the records are cleared, so an m_index is not given out twice.
    std::size_t m_recordedCount = 0;
    std::uint64_t m_nextConnection = 1;
    // Indexed by host, then by 0 for plain and 1 for TLS; the Host values must therefore stay 0
    // and 1.
    std::array<std::array<std::size_t, 2>, 2> m_connectionCounts{};
    std::array<std::size_t, 2> m_handshakeFailures{};

    // Both this and m_onRecord are set before the thread starts and only read later, so they need
    // no lock.
    RequestParser::Limits m_limits;
    std::function<void(const RecordedRequest&)> m_onRecord;

    void m_Accept(Listener& listener);
    ScriptedReply m_Decide(const HttpRequest& request, Host host, bool tls);
    void m_Record(RecordedRequest request);
    void m_CountHandshakeFailure(Host host) {
        std::lock_guard lock(m_recordMutex);
        ++m_handshakeFailures[static_cast<int>(host)];
    }
};

namespace {

// Must stay in step with the chunk size line in m_Act, and a multiple of 16 so that repeated
// blocks continue the pattern without a jump.
constexpr std::size_t kEndlessChunkBytes = 16 * 1024;

// Body bytes made up as they are sent: 0123456789abcdef over and over.
std::string PatternBytes(std::size_t count) {
    std::string bytes(count, '0');
    for (std::size_t i = 0; i < count; ++i) {
        // Byte 18, for example, is '2', since 18 % 16 is 2.
        bytes[i] = "0123456789abcdef"[i % 16];
    }
    return bytes;
}

// One accepted connection: reads requests, answers each, keeps the
// connection while the client does.
template <class Stream>
class Connection : public Closable, public std::enable_shared_from_this<Connection<Stream>> {
public:
    Connection(StandIn::Impl& impl, Stream stream, Host host, bool tls, std::uint64_t id)
        : m_impl(impl), m_stream(std::move(stream)), m_host(host), m_tls(tls), m_id(id), m_parser(impl.m_limits),
          m_timer(impl.m_io) {}

    // Separate from the constructor because shared_from_this works only once a shared_ptr owns the
    // object. From here on the handlers' captured self keeps the connection alive, and it is
    // destroyed when no handler is pending.
    void m_Start() {
        if constexpr (std::is_same_v<Stream, TlsStream>) {
            // A TLS connection starts with a handshake record (0x16); any
            // other first byte is a client talking plain HTTP to this port.
            auto self = this->shared_from_this();
            // Peeking leaves the byte in the socket, so the handshake or the plain read that
            // follows still sees the stream from its start.
            Socket(m_stream).async_receive(asio::buffer(m_readBuffer.data(), 1), tcp::socket::message_peek,
                                           [self](const boost::system::error_code& error, std::size_t count) {
                                               if (error || count == 0) {
                                                   self->m_Close();
                                               } else if (self->m_readBuffer[0] != 0x16) {
                                                   self->m_ReadPlainOnTls();
                                               } else {
                                                   self->m_Handshake();
                                               }
                                           });
        } else {
            m_Read();
        }
    }

    void m_Close() override {
        if (m_closed) {
            return;
        }
        // Set before the socket is touched, so that handlers already queued see it and start
        // nothing new. Closing makes the pending operations finish with an error, which releases
        // their hold on the object.
        m_closed = true;
        boost::system::error_code ignored;
        m_timer.cancel();
        // Acts on the TCP socket directly, so a TLS client sees the connection end without a
        // close_notify alert.
        Socket(m_stream).shutdown(tcp::socket::shutdown_both, ignored);
        Socket(m_stream).close(ignored);
    }

private:
    // What m_Write does once its bytes are out: go on with the next request, close, repeat the
    // endless chunk, or send the next piece of a long body.
    enum class Then { Continue, Close, Endless, Long };

    void m_Handshake() {
        // Keeps async_handshake, which a bare TCP socket does not have, out of the plain
        // instantiation.
        if constexpr (std::is_same_v<Stream, TlsStream>) {
            auto self = this->shared_from_this();
            m_stream.async_handshake(asio::ssl::stream_base::server, [self](const boost::system::error_code& error) {
                if (error) {
                    self->m_impl.m_CountHandshakeFailure(self->m_host);
                    self->m_Close();
                    return;
                }
                self->m_Read();
            });
        }
    }

    // Reads once from the socket beneath the TLS layer, so the record holds at most one buffer of
    // 16 KiB. No reply is sent and the recorded status stays 0.
    void m_ReadPlainOnTls() {
        auto self = this->shared_from_this();
        Socket(m_stream).async_read_some(
            asio::buffer(m_readBuffer), [self](const boost::system::error_code& error, std::size_t count) {
                if (!error) {
                    RecordedRequest record = self->m_NewRecord();
                    // Overrides the listener's value from m_NewRecord, because these bytes came in
                    // the clear.
                    record.m_tls = false;
                    record.m_raw.assign(self->m_readBuffer.data(), count);
                    record.m_error = "plain bytes on a TLS listener";
                    self->m_impl.m_Record(std::move(record));
                }
                self->m_Close();
            });
    }

    RecordedRequest m_NewRecord() const {
        RecordedRequest record;
        record.m_connection = m_id;
        record.m_host = m_host;
        record.m_tls = m_tls;
        return record;
    }

    // Only one operation runs on the stream at a time: a read leads to m_Process, which either
    // reads again or writes, and the write's completion leads back here through m_Process.
    void m_Read() {
        if (m_closed) {
            return;
        }
        auto self = this->shared_from_this();
        m_stream.async_read_some(asio::buffer(m_readBuffer),
                                 [self](const boost::system::error_code& error, std::size_t count) {
                                     if (error) {
                                         self->m_RecordUnfinished();
                                         self->m_Close();
                                         return;
                                     }
                                     self->m_parser.m_Feed(std::string_view(self->m_readBuffer.data(), count));
                                     self->m_Process();
                                 });
    }

    // A client that went away inside a request leaves its bytes recorded.
    void m_RecordUnfinished() {
        // An empty buffer means the client left between two requests, the normal end of a kept
        // connection, and records nothing.
        if (m_parser.m_Buffered().empty() || m_closed) {
            return;
        }
        RecordedRequest record = m_NewRecord();
        record.m_raw = m_parser.m_Buffered();
        record.m_error = "connection closed inside a request";
        m_impl.m_Record(std::move(record));
    }

    // Runs after each read and after each reply that keeps the connection. It parses what is
    // buffered before reading more, so a second request that arrived together with the first is
    // answered without waiting for new bytes.
    void m_Process() {
        switch (m_parser.m_Parse()) {
        case RequestParser::State::NeedMore:
            // A client that sent Expect: 100-continue may hold back its body until it gets this
            // interim reply. The write then comes back to m_Process, which goes on to read the
            // body.
            if (m_parser.m_TakeContinueRequest()) {
                m_Write("HTTP/1.1 100 Continue\r\n\r\n", Then::Continue);
            } else {
                m_Read();
            }
            return;
        // After a parse error the end of the bad request is unknown, so the connection cannot be
        // reused: the reply announces the close and carries it out.
        case RequestParser::State::Failed: {
            RecordedRequest record = m_NewRecord();
            record.m_raw = m_parser.m_Buffered();
            record.m_error = m_parser.m_Error();
            HttpReply reply = MessageReply(m_parser.m_ErrorStatus(), m_parser.m_Error());
            reply.m_headers.emplace_back("Connection", "close");
            record.m_status = reply.m_status;
            m_impl.m_Record(std::move(record));
            m_Write(reply.m_Serialise(), Then::Close);
            return;
        }
        case RequestParser::State::Ready:
            break;
        }
        auto [request, raw] = m_parser.m_Take();
        ScriptedReply plan = m_impl.m_Decide(request, m_host, m_tls);
        // Has to be worked out before request is moved into the record below. Every kind except a
        // whole reply ends the connection, whatever the client asked for.
        bool keepAlive = plan.m_kind == ScriptedReply::Kind::Reply && KeepsAlive(request);
        // The two excluded kinds send no head built from m_reply, so a header added there would go
        // nowhere.
        if (!keepAlive && plan.m_kind != ScriptedReply::Kind::Raw &&
            plan.m_kind != ScriptedReply::Kind::CloseBeforeReply) {
            plan.m_reply.m_headers.emplace_back("Connection", "close");
        }

        RecordedRequest record = m_NewRecord();
        record.m_raw = std::move(raw);
        record.m_request = std::move(request);
        bool sendsStatus =
            plan.m_kind != ScriptedReply::Kind::CloseBeforeReply && plan.m_kind != ScriptedReply::Kind::Raw;
        record.m_status = sendsStatus ? plan.m_reply.m_status : 0;
        // Recorded before the delay and before the first byte goes out, so a test that has its
        // reply in hand finds the request already recorded.
        m_impl.m_Record(std::move(record));

        if (plan.m_delay.count() > 0) {
            auto self = this->shared_from_this();
            m_timer.expires_after(plan.m_delay);
            m_timer.async_wait([self, plan = std::move(plan), keepAlive](const boost::system::error_code& error) {
                // m_Close cancels the timer, which gives an error here; the m_closed check covers
                // a timer that had already expired, with its handler queued, when the connection
                // closed.
                if (!error && !self->m_closed) {
                    self->m_Act(plan, keepAlive);
                }
            });
        } else {
            m_Act(plan, keepAlive);
        }
    }

    void m_Act(const ScriptedReply& plan, bool keepAlive) {
        switch (plan.m_kind) {
        case ScriptedReply::Kind::Reply:
            m_Write(plan.m_reply.m_Serialise(), keepAlive ? Then::Continue : Then::Close);
            return;
        case ScriptedReply::Kind::CloseBeforeReply:
            m_Close();
            return;
        case ScriptedReply::Kind::CloseDuringReply:
            // With a body of 10 bytes and m_sentBodyBytes of 4, the client is promised 10 bytes,
            // gets 4 and then sees the connection end.
            m_Write(plan.m_reply.m_Head(true) + plan.m_reply.m_body.substr(0, plan.m_sentBodyBytes), Then::Close);
            return;
        case ScriptedReply::Kind::EndlessBody: {
            HttpReply head = plan.m_reply;
            std::string chunk = PatternBytes(kEndlessChunkBytes);
            if (plan.m_chunked) {
                head.m_headers.emplace_back("Transfer-Encoding", "chunked");
                // The size line is hexadecimal: 4000 is 16384, the value of kEndlessChunkBytes,
                // and a change to one needs the other changed too. The zero-size chunk that would
                // end the body is never sent.
                m_endlessChunk = "4000\r\n" + chunk + "\r\n";
            } else {
                m_endlessChunk = std::move(chunk);
            }
            m_Write(head.m_Head(false), Then::Endless);
            return;
        }
        case ScriptedReply::Kind::LongBody: {
            HttpReply head = plan.m_reply;
            // Added by hand because m_reply's own body is empty, and m_Head(false) is used so that
            // the length stated is the one of the generated body.
            head.m_headers.emplace_back("Content-Length", std::to_string(plan.m_longBodyBytes));
            m_longBodyLeft = plan.m_longBodyBytes;
            m_endlessChunk = PatternBytes(kEndlessChunkBytes);
            m_Write(head.m_Head(false), Then::Long);
            return;
        }
        case ScriptedReply::Kind::Raw:
            m_Write(plan.m_raw, Then::Close);
            return;
        }
    }

    // The next piece of a long body, or the close after its last.
    void m_WriteLongBody() {
        if (m_longBodyLeft == 0) {
            m_Close();
            return;
        }
        // A body of 40000 bytes goes out as 16384, 16384 and 7232 bytes, and the call after that
        // closes. The minimum is taken in 64 bits, so a large remainder is not cut before the
        // comparison.
        std::size_t count = static_cast<std::size_t>(std::min<std::uint64_t>(m_longBodyLeft, m_endlessChunk.size()));
        m_longBodyLeft -= count;
        m_Write(m_endlessChunk.substr(0, count), Then::Long);
    }

    void m_Write(std::string bytes, Then then) {
        if (m_closed) {
            return;
        }
        // async_write only refers to the buffer, so the bytes must live in a member until it
        // completes. A second m_Write before then would overwrite them; callers avoid that by
        // writing only from the completion of the step before.
        m_out = std::move(bytes);
        auto self = this->shared_from_this();
        asio::async_write(m_stream, asio::buffer(m_out),
                          [self, then](const boost::system::error_code& error, std::size_t) {
                              if (error || then == Then::Close) {
                                  self->m_Close();
                              } else if (then == Then::Endless) {
                                  // Passed by value, so m_endlessChunk itself stays intact for the
                                  // next round. The loop ends when a write fails, because the
                                  // client left or m_Close ran.
                                  self->m_Write(self->m_endlessChunk, Then::Endless);
                              } else if (then == Then::Long) {
                                  self->m_WriteLongBody();
                              } else {
                                  self->m_Process();
                              }
                          });
    }

    StandIn::Impl& m_impl;
    Stream m_stream;
    Host m_host;
    bool m_tls;
    std::uint64_t m_id;
    RequestParser m_parser;
    asio::steady_timer m_timer;
    std::array<char, 16 * 1024> m_readBuffer{};
    std::string m_out;
    std::string m_endlessChunk;
    std::uint64_t m_longBodyLeft = 0;
    bool m_closed = false;
};

} // namespace

void StandIn::Impl::m_Accept(Listener& listener) {
    listener.m_acceptor.async_accept([this, &listener](const boost::system::error_code& error, tcp::socket socket) {
        // The listener was closed by m_Stop, so no new accept is started. Other errors concern a
        // single connection attempt and fall through to the next accept.
        if (error == asio::error::operation_aborted || !listener.m_acceptor.is_open()) {
            return;
        }
        if (!error) {
            // Not handed to the programs a test starts (see the listeners).
            ::fcntl(socket.native_handle(), F_SETFD, FD_CLOEXEC);
            std::uint64_t id;
            {
                std::lock_guard lock(m_recordMutex);
                // One counter serves all listeners, so ids are unique across hosts and across
                // plain and TLS connections.
                id = m_nextConnection++;
                ++m_connectionCounts[static_cast<int>(listener.m_host)][listener.m_tls ? 1 : 0];
            }
            // Drops the entries of finished connections at each accept, which keeps the list from
            // growing over a long run. The weak pointers themselves keep no connection alive.
            std::erase_if(m_connections, [](const std::weak_ptr<Closable>& connection) { return connection.expired(); });
            if (listener.m_tls) {
                auto connection = std::make_shared<Connection<TlsStream>>(*this, TlsStream(std::move(socket), *m_ssl),
                                                                          listener.m_host, true, id);
                m_connections.push_back(connection);
                connection->m_Start();
            } else {
                auto connection = std::make_shared<Connection<tcp::socket>>(*this, std::move(socket),
                                                                             listener.m_host, false, id);
                m_connections.push_back(connection);
                connection->m_Start();
            }
        }
        m_Accept(listener);
    });
}

ScriptedReply StandIn::Impl::m_Decide(const HttpRequest& request, Host host, bool tls) {
    std::lock_guard lock(m_stateMutex);
    std::vector<const PathPattern*> patterns;
    for (const Script& script : m_scripts) {
        if (script.m_host == host) {
            patterns.push_back(&script.m_pattern);
        }
    }
    if (const PathPattern* best = RouteTable::BestMatch(patterns, request.m_path)) {
        // BestMatch gives back one of the pointers passed in, so comparing addresses finds the
        // script it belongs to. This holds because m_scripts does not change in between.
        auto script = std::find_if(m_scripts.begin(), m_scripts.end(),
                                   [&](const Script& candidate) { return &candidate.m_pattern == best; });
        // Copied before the pop or erase below destroys the original. With replies A and B,
        // RepeatLast answers A, B, B, B, while ToRoutes answers A, B and then leaves the path to
        // the routes.
        ScriptedReply reply = script->m_replies.front();
        if (script->m_replies.size() > 1) {
            script->m_replies.pop_front();
        } else if (script->m_end == ScriptEnd::ToRoutes) {
            m_scripts.erase(script);
        }
        return reply;
    }
    ScriptedReply reply;
    reply.m_reply = m_routes.m_Answer(request, host, tls, m_state);
    return reply;
}

void StandIn::Impl::m_Record(RecordedRequest request) {
    {
        std::lock_guard lock(m_recordMutex);
        request.m_index = m_recordedCount++;
        m_recorded.push_back(std::move(request));
        // Runs under the record lock, so the callback must not call m_Recorded, m_Connections or
        // another member that takes it; the reference it gets is good only during the call.
        if (m_onRecord) {
            m_onRecord(m_recorded.back());
        }
    }
    m_recordChanged.notify_all();
}

StandIn::StandIn(StandInOptions options) : m_impl(std::make_unique<Impl>()) {
    Impl& impl = *m_impl;
    impl.m_limits = options.m_limits;
    impl.m_onRecord = std::move(options.m_onRecord);
    impl.m_state.m_planImages = std::move(options.m_planImages);
    if (options.m_serviceRoutes) {
        InstallServiceRoutes(impl.m_routes);
    }
    if (options.m_tls) {
        impl.m_ssl = std::make_unique<asio::ssl::context>(asio::ssl::context::tls_server);
        impl.m_ssl->set_options(asio::ssl::context::default_workarounds | asio::ssl::context::no_sslv2 |
                                asio::ssl::context::no_sslv3);
        impl.m_ssl->use_certificate_chain(asio::buffer(options.m_tls->m_certificatePem));
        impl.m_ssl->use_private_key(asio::buffer(options.m_tls->m_keyPem), asio::ssl::context::pem);
    }
    std::uint16_t port = options.m_firstPort;
    for (Host host : {Host::Api, Host::Render}) {
        for (bool tls : {false, true}) {
            // The port advances even when the TLS listener is skipped, so numbers do not depend on
            // the identity: from 5000 the API host gets 5000 and 5001, the render host 5002 and
            // 5003, and without TLS the render host is still on 5002.
            std::uint16_t listenerPort = port == 0 ? 0 : port++;
            if (tls && !impl.m_ssl) {
                continue;
            }
            auto listener = std::make_unique<Impl::Listener>(Impl::Listener{host, tls, tcp::acceptor(impl.m_io)});
            tcp::endpoint endpoint(asio::ip::make_address("127.0.0.1"), listenerPort);
            listener->m_acceptor.open(endpoint.protocol());
            // A program the test starts (the editor, a display server) must
            // not inherit the listener: it would keep the port taken after
            // the stand-in stops, and a stand-in started again on it fails.
            ::fcntl(listener->m_acceptor.native_handle(), F_SETFD, FD_CLOEXEC);
            // Has to come before bind; it lets a fixed port be taken again while old connections
            // on it are still in TIME_WAIT.
            listener->m_acceptor.set_option(tcp::acceptor::reuse_address(true));
            listener->m_acceptor.bind(endpoint);
            listener->m_acceptor.listen();
            // Asks the socket, because with port 0 the system picks the number at bind.
            listener->m_port = listener->m_acceptor.local_endpoint().port();
            // Only queues the accept, as nothing runs until the thread starts. The reference stays
            // valid after the move below, which moves the pointer and not the Listener.
            impl.m_Accept(*listener);
            impl.m_listeners.push_back(std::move(listener));
        }
    }
    // Comes last so that an exception earlier, such as a port in use, leaves no running thread
    // behind.
    impl.m_thread = std::thread([&impl] {
        // A handler that throws must not end the service: serve on.
        while (true) {
            try {
                // Returns normally once m_Stop has stopped the context. After an exception run()
                // may be entered again without a restart, and the remaining handlers go on.
                impl.m_io.run();
                return;
            } catch (...) {
            }
        }
    });
}

StandIn::~StandIn() {
    m_Stop();
}

void StandIn::m_Stop() {
    Impl& impl = *m_impl;
    {
        std::lock_guard lock(impl.m_stopMutex);
        if (impl.m_stopped) {
            return;
        }
        impl.m_stopped = true;
    }
    // Posted because acceptors and connections may be touched only on the service thread.
    asio::post(impl.m_io, [&impl] {
        boost::system::error_code ignored;
        for (auto& listener : impl.m_listeners) {
            listener->m_acceptor.close(ignored);
        }
        for (auto& weak : impl.m_connections) {
            if (auto connection = weak.lock()) {
                connection->m_Close();
            }
        }
        // Makes run() return even with handlers still queued; those never run and are released
        // with m_io.
        impl.m_io.stop();
    });
    impl.m_thread.join();
}

std::uint16_t StandIn::m_Port(Host host, bool tls) const {
    for (const auto& listener : m_impl->m_listeners) {
        if (listener->m_host == host && listener->m_tls == tls) {
            return listener->m_port;
        }
    }
    return 0;
}

// hostName changes only the text of the URL, for instance to match the name in a certificate; the
// listener stays on 127.0.0.1.
std::string StandIn::m_BaseUrl(Host host, bool tls, std::string_view hostName) const {
    return std::string(tls ? "https://" : "http://") + std::string(hostName) + ":" +
           std::to_string(m_Port(host, tls));
}

void StandIn::m_AddRoute(Host host, std::string method, PathPattern pattern, RouteHandler handler) {
    std::lock_guard lock(m_impl->m_stateMutex);
    m_impl->m_routes.m_Add(host, std::move(method), std::move(pattern), std::move(handler));
}

void StandIn::m_Script(Host host, PathPattern pattern, std::vector<ScriptedReply> replies, ScriptEnd end) {
    std::lock_guard lock(m_impl->m_stateMutex);
    auto& scripts = m_impl->m_scripts;
    // An empty list of replies therefore just removes the script of that host and pattern.
    std::erase_if(scripts, [&](const Script& script) { return script.m_host == host && script.m_pattern == pattern; });
    if (!replies.empty()) {
        scripts.push_back(Script{host, std::move(pattern), {replies.begin(), replies.end()}, end});
    }
}

void StandIn::m_ClearScripts() {
    std::lock_guard lock(m_impl->m_stateMutex);
    m_impl->m_scripts.clear();
}

// The lock is held by the returned object: in service.m_State()->x it lasts to the end of the full
// expression, in a named variable to the end of its scope. A second call on the same thread
// meanwhile blocks forever.
LockedState StandIn::m_State() {
    return LockedState(m_impl->m_stateMutex, m_impl->m_state);
}

std::vector<RecordedRequest> StandIn::m_Recorded() const {
    std::lock_guard lock(m_impl->m_recordMutex);
    return m_impl->m_recorded;
}

std::vector<RecordedRequest> StandIn::m_RecordedTo(Host host, std::string_view path) const {
    std::lock_guard lock(m_impl->m_recordMutex);
    std::vector<RecordedRequest> matching;
    for (const RecordedRequest& request : m_impl->m_recorded) {
        // The path must match exactly, trailing slash included. Records that could not be parsed
        // hold an empty request and do not match a real path.
        if (request.m_host == host && request.m_request.m_path == path) {
            matching.push_back(request);
        }
    }
    return matching;
}

bool StandIn::m_WaitForRecorded(std::size_t count, std::chrono::milliseconds timeout) const {
    std::unique_lock lock(m_impl->m_recordMutex);
    // Compares with the records now held, so after m_ClearRecorded the count starts again from
    // zero. Returns at once when enough are already there.
    return m_impl->m_recordChanged.wait_for(lock, timeout, [&] { return m_impl->m_recorded.size() >= count; });
}

void StandIn::m_ClearRecorded() {
    std::lock_guard lock(m_impl->m_recordMutex);
    m_impl->m_recorded.clear();
}

std::size_t StandIn::m_Connections(Host host, bool tls) const {
    std::lock_guard lock(m_impl->m_recordMutex);
    // A total since the start: it does not fall when connections close or records are cleared, and
    // it includes TLS connections whose handshake failed.
    return m_impl->m_connectionCounts[static_cast<int>(host)][tls ? 1 : 0];
}

std::size_t StandIn::m_TlsHandshakeFailures(Host host) const {
    std::lock_guard lock(m_impl->m_recordMutex);
    // Plain bytes sent to a TLS listener are not counted here, since m_Start turns them away
    // before any handshake.
    return m_impl->m_handshakeFailures[static_cast<int>(host)];
}

} // namespace tarvex_test::standin
