#pragma once

#include <QString>
#include <QUrl>
#include <QVariantMap>
#include <functional>
#include <optional>

#include "conversions/ApiResponse.h"
#include "platform/net/HTTPClient.h"

// The conversion endpoint: the info value "ConvertionServerURL" followed by "/index.php/convert".
QString convertionEndpointURL();

// The file name a file is sent under: its stem, a full stop, then its full name
// ("report.docx" with stem "report" goes as "report.report.docx").
QString conversionUploadFileName(const QString& fileNameStem, const QString& fullName);

// Appends each text parameter (its text form in UTF-8, the key as field name), then the file
// part "file" with the upload file name and the given content type (none when empty).
void buildMultipartForm(MultipartFormData& form, const QVariantMap& parameters, const QString& fileNameStem,
                        const QString& fullName, const QByteArray& contents, const QString& mimeType);

using ConversionSuccess = std::function<void(const std::optional<HTTPURLResponse>& response, const ApiResponse& reply)>;
using ConversionProgress = std::function<void(double fractionCompleted)>;
using ConversionFailure = std::function<void(const QString& errorDescription)>;

// Sends the file at fileURL to urlText as a multipart form and decodes the reply as an
// ApiResponse. The file is read whole first; a read failure calls onFailure at once. Then, on
// the main thread: the reply (or the client's error) is printed, every progress step is printed
// as "Upload Progress: <fraction>" and handed to onProgress, and the outcome goes to onSuccess,
// or to onFailure when there was no answer, the status was outside 200-299 or the body does not
// decode.
void uploadForConversion(HTTPMethod method, const QString& urlText, const QVariantMap& parameters,
                         const QString& fileNameStem, const QUrl& fileURL, const QString& mimeType,
                         ConversionSuccess onSuccess, ConversionProgress onProgress, ConversionFailure onFailure);
