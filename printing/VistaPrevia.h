#pragma once

class QPrintPreviewDialog;

// A print preview as a person reads it, whatever the screen: the dialog
// takes most of the screen's free area and stays inside it; the page opens
// at its real size (100 %) when its whole width fits the view, and fitted
// to the view's width when it is wider (an A4 sheet on an 800x600 screen, a
// landscape sheet on a small one), so no column lies past the right edge.
// Where the toolbar's buttons do not all fit at the style's size, they take
// smaller icons, so that all show on such a screen, "Imprimir" among them. Every preview of the program passes here
// before it opens.
void PrepararVistaPrevia(QPrintPreviewDialog& vista);
// The zoom the preview shows, 1.0 for 100 %; 0 when it has no page view.
double ZoomVistaPrevia(const QPrintPreviewDialog& vista);
