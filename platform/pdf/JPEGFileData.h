#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <memory>
#include <qpdf/QPDFObjectHandle.hh>

class QFile;

// The data of an image stream that is a JPEG file as it is, read from the file only when the
// document is written: a run of many photos never holds their bytes. Internal to the PDF layer.
//
// What the page was made from is remembered (the file's size, its modification time and a
// digest of its header, which holds the size and colours the stream's dictionary was made
// with); when the file is no longer those bytes at write time, the write fails (qpdf passes the
// exception on) rather than embedding other bytes under the old dictionary. Called by qpdf on
// the thread that writes the document.
class JPEGFileData : public QPDFObjectHandle::StreamDataProvider {
public:
    // `file` is open for reading; `header` is its first bytes, up to the first scan. nullptr
    // when the file's size or time cannot be read.
    static std::shared_ptr<JPEGFileData> of(const QFile& file, const QByteArray& header);

    // Writes the whole file to pipeline. Throws std::runtime_error when the file cannot be read
    // or has changed.
    void provideStreamData(QPDFObjGen const& og, Pipeline* pipeline) override;

private:
    JPEGFileData(QString path, qint64 size, QDateTime modified, qint64 headerLength, QByteArray headerDigest);

    QString path_;
    qint64 size_;
    QDateTime modified_;
    qint64 headerLength_;
    QByteArray headerDigest_;
};
