// Stands in for the sources of a library whose folder has none yet.
