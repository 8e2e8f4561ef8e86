# Qt sources of persist/ (the Options dialog).
