#pragma once

class QPrintPreviewDialog;

// A print preview as a person reads it: the dialog takes most of the screen
// and the page opens at its real size (100 %), not shrunk to fit.
void PrepararVistaPrevia(QPrintPreviewDialog& vista);
// The zoom the preview shows, 1.0 for 100 %; 0 when it has no page view.
double ZoomVistaPrevia(const QPrintPreviewDialog& vista);
