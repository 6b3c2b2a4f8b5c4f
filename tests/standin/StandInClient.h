#pragma once

// A raw HTTP client for the stand-in's own tests: sends bytes as they are
// and reads what comes back, plain or over TLS with a trusted authority, so
// a test sees exactly what the stand-in sent (including a reply cut short).

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include <boost/asio.hpp>
#include <boost/asio/ssl.hpp>

namespace standin_client {

namespace asio = boost::asio;
using tcp = asio::ip::tcp;

struct Exchange {
    bool m_connected = false;
    std::string m_error;     // TLS or connection failure, empty otherwise
    std::string m_received;  // every byte received
    bool m_complete = false; // a whole reply (by its Content-Length or chunked end)
    bool m_closed = false;   // the stand-in closed the connection
    bool m_stoppedAtLimit = false;

    // The status of the status line; 0 without one.
    int m_Status() const {
        if (m_received.compare(0, 9, "HTTP/1.1 ") != 0 || m_received.size() < 12) {
            return 0;
        }
        return std::stoi(m_received.substr(9, 3));
    }
    std::string m_Body() const {
        std::size_t headEnd = m_received.find("\r\n\r\n");
        return headEnd == std::string::npos ? std::string() : m_received.substr(headEnd + 4);
    }
    bool m_HasHeader(const std::string& line) const {
        std::size_t headEnd = m_received.find("\r\n\r\n");
        return headEnd != std::string::npos && m_received.substr(0, headEnd + 2).find("\r\n" + line + "\r\n") != std::string::npos;
    }
};

struct ExchangeOptions {
    std::size_t m_limit = 4 * 1024 * 1024;
    std::chrono::milliseconds m_timeout{5000};
    // Replies to read before returning (requests sent together).
    int m_replies = 1;
    // Read on after the replies until the stand-in closes the connection.
    bool m_untilClosed = false;
};

// Whether the bytes hold `replies` whole replies.
inline bool HoldsReplies(const std::string& bytes, int replies) {
    std::size_t at = 0;
    for (int i = 0; i < replies; ++i) {
        std::size_t headEnd = bytes.find("\r\n\r\n", at);
        if (headEnd == std::string::npos) {
            return false;
        }
        std::string head = bytes.substr(at, headEnd - at);
        std::size_t bodyStart = headEnd + 4;
        if (head.compare(0, 12, "HTTP/1.1 100") == 0) {
            at = bodyStart;
            --i;
            continue;
        }
        std::size_t length = head.find("Content-Length: ");
        if (length != std::string::npos) {
            std::size_t size = 0;
            std::size_t digit = length + 16;
            if (digit >= head.size() || head[digit] < '0' || head[digit] > '9') {
                return false; // a length that is not one: read to the end
            }
            for (; digit < head.size() && head[digit] >= '0' && head[digit] <= '9'; ++digit) {
                size = size * 10 + static_cast<std::size_t>(head[digit] - '0');
            }
            if (bytes.size() < bodyStart + size) {
                return false;
            }
            at = bodyStart + size;
        } else if (head.find("Transfer-Encoding: chunked") != std::string::npos) {
            std::size_t end = bytes.find("\r\n0\r\n\r\n", bodyStart - 2);
            if (end == std::string::npos) {
                return false;
            }
            at = end + 7;
        } else {
            return false; // read to the end of the connection
        }
    }
    return true;
}

// Reads until the replies are whole (or, with m_untilClosed, until the
// stand-in closes), the limit is reached or the time-out ends.
template <class Stream>
void ReadReplies(asio::io_context& io, Stream& stream, tcp::socket& socket, Exchange& exchange,
                 const ExchangeOptions& options) {
    auto deadline = std::chrono::steady_clock::now() + options.m_timeout;
    char buffer[16384];
    while (options.m_untilClosed || !HoldsReplies(exchange.m_received, options.m_replies)) {
        if (exchange.m_received.size() >= options.m_limit) {
            exchange.m_stoppedAtLimit = true;
            break;
        }
        bool done = false;
        boost::system::error_code error;
        std::size_t count = 0;
        stream.async_read_some(asio::buffer(buffer), [&](const boost::system::error_code& e, std::size_t n) {
            error = e;
            count = n;
            done = true;
        });
        io.restart();
        io.run_until(deadline);
        if (!done) {
            boost::system::error_code ignored;
            socket.close(ignored);
            io.restart();
            io.run();
            exchange.m_error = "timed out";
            break;
        }
        exchange.m_received.append(buffer, count);
        if (error) {
            bool closed = error == asio::error::eof || error == asio::error::connection_reset ||
                          error == asio::ssl::error::stream_truncated;
            exchange.m_closed = closed;
            if (!closed) {
                exchange.m_error = error.message();
            }
            break;
        }
    }
    exchange.m_complete = HoldsReplies(exchange.m_received, options.m_replies);
}

// Sends the bytes to 127.0.0.1:port and reads the reply.
inline Exchange Send(std::uint16_t port, const std::string& bytes, const ExchangeOptions& options = {}) {
    Exchange exchange;
    asio::io_context io;
    tcp::socket socket(io);
    boost::system::error_code error;
    socket.connect(tcp::endpoint(asio::ip::make_address("127.0.0.1"), port), error);
    if (error) {
        exchange.m_error = error.message();
        return exchange;
    }
    exchange.m_connected = true;
    asio::write(socket, asio::buffer(bytes), error);
    ReadReplies(io, socket, socket, exchange, options);
    return exchange;
}

// The same over TLS, trusting only the authority's certificate and checking
// the certificate's name against hostName (an IP address or a DNS name).
inline Exchange SendTls(std::uint16_t port, const std::string& bytes, const std::string& authorityPem,
                        const std::string& hostName = "127.0.0.1", const ExchangeOptions& options = {}) {
    Exchange exchange;
    asio::io_context io;
    asio::ssl::context context(asio::ssl::context::tls_client);
    context.add_certificate_authority(asio::buffer(authorityPem));
    context.set_verify_mode(asio::ssl::verify_peer);
    asio::ssl::stream<tcp::socket> stream(io, context);
    stream.set_verify_callback(asio::ssl::host_name_verification(hostName));
    boost::system::error_code error;
    if (hostName.find_first_not_of("0123456789.") != std::string::npos) {
        SSL_set_tlsext_host_name(stream.native_handle(), hostName.c_str());
    }
    stream.next_layer().connect(tcp::endpoint(asio::ip::make_address("127.0.0.1"), port), error);
    if (error) {
        exchange.m_error = error.message();
        return exchange;
    }
    exchange.m_connected = true;
    stream.handshake(asio::ssl::stream_base::client, error);
    if (error) {
        exchange.m_error = "handshake: " + error.message();
        return exchange;
    }
    asio::write(stream, asio::buffer(bytes), error);
    ReadReplies(io, stream, stream.next_layer(), exchange, options);
    return exchange;
}

inline std::string Get(const std::string& path, const std::string& extraHeaders = {}) {
    return "GET " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\n" + extraHeaders + "Connection: close\r\n\r\n";
}

inline std::string Post(const std::string& path, const std::string& body, const std::string& extraHeaders = {}) {
    return "POST " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/json\r\n" + extraHeaders +
           "Content-Length: " + std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
}

} // namespace standin_client
