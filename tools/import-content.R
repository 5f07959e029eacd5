# import-content.R - write the Natural Earth country outlines and coastline
# (R objects of r-cran-rnaturalearthdata) as text for tools/import-content.py
# to draw: 'C<tab>country<tab>colour' (Natural Earth's seven-colour index,
# which never gives two neighbours the same) followed by its rings,
# 'R<tab>lon,lat lon,lat ...', then one 'L<tab>...' line per coastline piece.
#
# Usage: Rscript --vanilla tools/import-content.R PACKAGE_DIR OUT_FILE
# (tools/import-content runs it; PACKAGE_DIR is the unpacked
# usr/lib/R/site-library/rnaturalearthdata).

args <- commandArgs(trailingOnly = TRUE)
suppressMessages(library(sp))
data <- new.env()
invisible(lazyLoad(file.path(args[1], "data", "Rdata"), envir = data))
points <- function(xy) paste(sprintf("%.4f,%.4f", xy[, 1], xy[, 2]), collapse = " ")
out <- file(args[2], "w", encoding = "UTF-8")
countries <- data$countries50
for (i in seq_along(countries@polygons)) {
  writeLines(sprintf("C\t%s\t%d", countries@data$admin[i], as.integer(countries@data$mapcolor7[i])), out)
  for (ring in countries@polygons[[i]]@Polygons) writeLines(paste0("R\t", points(ring@coords)), out)
}
for (line in data$coastline50@lines) for (piece in line@Lines) writeLines(paste0("L\t", points(piece@coords)), out)
close(out)
