/*
 * Builds and sends conversion uploads. The endpoint comes from the bundle's info dictionary, the
 * request body is a multipart form of text parameters plus one file, and the shared HTTPClient
 * sends it. uploadForConversion reads the file first; the form-building closure captures copies of
 * the parameters, names and bytes so it can run after the call returns. The chained handlers print
 * the JSON reply, pass on progress, and hand the decoded ApiResponse or the error text to the
 * caller.
 */
#include "conversions/ConversionUpload.h"

#include <QFile>

#include "platform/foundation/Bundle.h"
#include "platform/foundation/Console.h"
#include "platform/foundation/URL.h"

namespace {

// Whole numbers get ".0" appended: 1 prints "1.0" and 0.25 stays "0.25"; exponent forms are left
// as QString::number gives them.
QString progressText(double fraction) {
    QString text = QString::number(fraction);
    if (!text.contains(QLatin1Char('.')) && !text.contains(QLatin1Char('e'))) text += QStringLiteral(".0");
    return text;
}

}  // namespace

QString convertionEndpointURL() {
    // Every trailing slash is removed, so a value ending in "//" still joins without a doubled
    // slash; a missing key yields just the path part.
    QString server = Bundle::main().objectForInfoDictionaryKey(QStringLiteral("ConvertionServerURL")).toString();
    while (server.endsWith(QLatin1Char('/'))) server.chop(1);
    return server + QStringLiteral("/index.php/convert");
}

QString conversionUploadFileName(const QString& fileNameStem, const QString& fullName) {
    return fileNameStem + QLatin1Char('.') + fullName;
}

void buildMultipartForm(MultipartFormData& form, const QVariantMap& parameters, const QString& fileNameStem,
                        const QString& fullName, const QByteArray& contents, const QString& mimeType) {
    // QVariantMap iterates in key order, so text fields appear sorted by key, all before the file
    // part.
    for (auto it = parameters.constBegin(); it != parameters.constEnd(); ++it) {
        form.append(it.value().toString().toUtf8(), it.key());
    }
    form.append(contents, QStringLiteral("file"), conversionUploadFileName(fileNameStem, fullName), mimeType);
}

void uploadForConversion(HTTPMethod method, const QString& urlText, const QVariantMap& parameters,
                         const QString& fileNameStem, const QUrl& fileURL, const QString& mimeType,
                         ConversionSuccess onSuccess, ConversionProgress onProgress, ConversionFailure onFailure) {
    QFile file(urlPath(fileURL));
    if (!file.open(QIODevice::ReadOnly)) {
        // Nothing is sent; onFailure receives QFile's own error text.
        if (onFailure) onFailure(file.errorString());
        return;
    }
    // The whole file is held in memory and copied into the upload closure.
    const QByteArray contents = file.readAll();
    const QString fullName = lastPathComponent(fileURL);
    HTTPClient::shared()
        .upload(
            [parameters, fileNameStem, fullName, contents, mimeType](MultipartFormData& form) {
                buildMultipartForm(form, parameters, fileNameStem, fullName, contents, mimeType);
            },
            urlText, method)
        .validate()
        .responseJSON([](const DataResponse<QJsonValue>& json) {
            // Prints the reply for the log only; it does not decide success.
            Console::print(json.value ? JSONDecoding::describe(*json.value) : json.error->localizedDescription());
        })
        .uploadProgress([onProgress](double fraction) {
            Console::print(QStringLiteral("Upload Progress: ") + progressText(fraction));
            if (onProgress) onProgress(fraction);
        })
        .responseDecodable<ApiResponse>([onSuccess, onFailure](const DataResponse<ApiResponse>& decoded) {
            // Success needs a decoded value; any other case passes the response's error
            // description to onFailure.
            if (decoded.value) {
                if (onSuccess) onSuccess(decoded.response, *decoded.value);
            } else if (onFailure) {
                onFailure(decoded.error->localizedDescription());
            }
        });
}
