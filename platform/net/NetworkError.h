#pragma once

#include <QString>
#include <exception>

// A request that did not give a usable answer: the reason and a sentence for people.
class NetworkError {
public:
    enum class Code {
        invalidURL,               // the address is not an absolute http or https URL
        notConnected,             // the host could not be reached (refused, unknown, no route)
        timedOut,                 // nothing moved for longer than the request's timeout, or the
                                  // transfer as a whole outlasted its deadline
        transferFailed,           // the connection broke or the protocol failed
        unacceptableStatusCode,   // a validated request answered outside 200-299
        jsonSerializationFailed,  // the body is not JSON
        decodingFailed,           // the JSON does not have the expected shape
        fileWriteFailed,          // a download could not be written to its temporary file
        tooLarge,                 // the body is (or declares itself) larger than its byte limit
    };

    NetworkError(Code code, const QString& localizedDescription) : code_(code), description_(localizedDescription) {}

    Code code() const { return code_; }
    QString localizedDescription() const { return description_; }

private:
    Code code_;
    QString description_;
};

// Thrown by a decodable type that finds a key missing or of another JSON type.
class DecodingError : public std::exception {
public:
    explicit DecodingError(const QString& description) : description_(description), what_(description.toUtf8()) {}
    QString description() const { return description_; }
    const char* what() const noexcept override { return what_.constData(); }

private:
    QString description_;
    QByteArray what_;
};
