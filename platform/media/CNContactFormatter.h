#pragma once

#include <QString>

#include "platform/media/CNContact.h"

enum class CNContactFormatterStyle { fullName };

// Names of contacts as people read them.
class CNContactFormatter {
public:
    // The parts a contact must hold to be formatted in style.
    static CNContactKeys descriptorForRequiredKeysForStyle(CNContactFormatterStyle style);

    // Prefix, given, middle and family name and suffix, the empty ones left out, separated by
    // blanks; empty when the contact has no name part.
    static QString stringFromContact(const CNContact& contact, CNContactFormatterStyle style);
};
