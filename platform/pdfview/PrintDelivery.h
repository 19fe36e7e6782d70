#pragma once

#include <QString>
#include <memory>

#include "platform/pdfview/PrintRequest.h"

class QPrinter;

// Carries out what the print panel asked for:
// - to a PDF file: the chosen pages themselves, copies included, written atomically to it;
// - to a CUPS destination that takes PDF: the chosen pages themselves, cut into a private
//   temporary file, sent as one job with the panel's copies and settings, then removed;
// - to any other destination: the pages drawn into printer (drawPrintPages).
//
// Any thread but the main one in the app (it blocks); printer must not be used elsewhere
// meanwhile. Never throws.
class PrintDelivery {
public:
    struct Outcome {
        bool printed = false;
        // Why it failed, in the system's or the PDF layer's words (an item that does not open,
        // pages that could not be copied); empty when printed or when there was simply nothing
        // to print.
        QString reason;
    };

    static Outcome deliver(const PrintRequest& request, const std::shared_ptr<QPrinter>& printer);
};
