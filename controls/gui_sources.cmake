# Qt widgets of controls/.
