# Core sources of palette/.
