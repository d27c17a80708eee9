#pragma once
#include <functional>

// Seam for tests of the note count's store.
namespace BilletesPruebas {

// Called inside the count's transaction once its rows are written and
// before its total is: a test tries another desk's closing there. An empty
// function removes it.
void EstablecerEntreFilasYTotal(std::function<void()> entre);

}  // namespace BilletesPruebas
