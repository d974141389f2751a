// MDocument: the framework's way to the document the user works in: the active document of the
// application's main frame, whose views hear of changes made elsewhere (a stored report group).
#pragma once

class CDocument;

class MDocument {
public:
    // Null when the application has no main frame or the frame no active document.
    static CDocument* GetActiveDocument();
};
