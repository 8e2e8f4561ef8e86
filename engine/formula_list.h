// A family's formulas as a list of templates over the number type: each family's header
// lists its own, the drafts are made for every formula listed, and the registry's rows and
// the tests find a formula's place in the list.
#pragma once

#include <cstddef>
#include <type_traits>

namespace kaleidra {

template <template <class> class... Formulas> struct formulaList {
  static constexpr std::size_t size = sizeof...(Formulas);
};

namespace formulaListDetail {
template <template <class> class A, template <class> class B> struct same : std::false_type {};
template <template <class> class A> struct same<A, A> : std::true_type {};
} // namespace formulaListDetail

// The place of `Formula` in `List`, or List::size when it is not there.
template <template <class> class Formula, class List> struct formulaPlace;
template <template <class> class Formula, template <class> class... Formulas>
struct formulaPlace<Formula, formulaList<Formulas...>> {
  static constexpr std::size_t value = [] {
    constexpr bool found[] = {formulaListDetail::same<Formula, Formulas>::value..., false};
    std::size_t i = 0;
    while (i < sizeof...(Formulas) && !found[i]) ++i;
    return i;
  }();
};

template <template <class> class Formula, class List>
inline constexpr std::size_t formulaPlaceIn = formulaPlace<Formula, List>::value;

} // namespace kaleidra
