# The grid variants of the library's four quadratic routines give the plain
# routines' results, draws and errors bit for bit; they are faster for many
# points and a short interaction distance. Measured (grid time over plain
# time, workspace included, uniform points in the unit square): K-function,
# inhibition and Strauss 1.4-2.6 below 300 points, 0.4-0.65 at 1,000 and
# 0.07-0.2 at 10,000 points for distances up to 0.03 of the side; 0.5-0.6
# at a tenth of the side, 0.9-1.05 at a fifth, about 1 beyond. The score's
# variant is slower below 3,000 points and gains only with a fine grid
# (0.3-0.7 with 100 x 100 locations, 0.8-1.2 with 20 x 20).

# TRUE when the grid variant pays for n points, an interaction distance
# reach (rmax or r) in rect; ng is the score's grid size, 0 for the other
# routines. options(hxpp.grid = FALSE) keeps the plain routines.
grid_pays <- function(n, reach, rect, ng = 0L) {
  if (identical(getOption("hxpp.grid", TRUE), FALSE)) return(FALSE)
  if (ng > 0L && (n < 3000L || ng < 50L)) return(FALSE)
  side <- min(rect[2L] - rect[1L], rect[4L] - rect[3L])
  n >= 1000L && reach > 0 && reach <= side / 8
}

# .C of a library routine, or, when grid is TRUE, of its grid variant with a
# workspace for n points appended (sized by hxkhat_grid_work for the
# K-function, hxgrid_work for the others).
call_routine <- function(name, args, grid, n) {
  if (grid) {
    sizes <- .C(if (name == "hxkhat_rect") "hxkhat_grid_work" else "hxgrid_work",
                as.integer(n), li = 0L, ld = 0L, PACKAGE = "hxpp")
    args <- c(args, list(integer(sizes$li), sizes$li, double(sizes$ld), sizes$ld))
    name <- paste0(name, "_grid")
  }
  do.call(.C, c(list(name), args, list(PACKAGE = "hxpp")))
}
