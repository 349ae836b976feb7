\name{hxpp_example}
\alias{hxpp_example}
\title{Classic Point Pattern Data Sets}
\description{
  Three classic planar patterns shipped with the package, each in its
  rectangle.
}
\usage{
hxpp_example(name = c("cells", "japanesepines", "redwood"))
}
\arguments{
  \item{name}{the data set.}
}
\details{
  \describe{
    \item{cells}{42 centres of biological cells in the unit square, a regular
      pattern (Crick and Lawrence, 1975; Ripley, 1977).}
    \item{japanesepines}{65 Japanese black pine saplings in the unit square
      (side 5.7 m), close to complete spatial randomness (Numata, 1961;
      Diggle, 2003).}
    \item{redwood}{62 redwood seedlings in the square (0, 1) by (-1, 0)
      (side about 23 m), a clustered pattern (Strauss, 1975; subset by
      Ripley, 1977).}
  }
  The files are in the package's \file{extdata} folder, one point a line
  with the header \code{x,y}.
}
\value{
  A data frame with columns \code{x} and \code{y} and the attribute
  \code{"rect"}, \code{c(xl, xu, yl, yu)}.
}
\examples{
redwood <- hxpp_example("redwood")
attr(redwood, "rect")
plot(redwood)
}
\keyword{datasets}
