# Core sources of persist/.
