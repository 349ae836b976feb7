library(testthat)
library(hxpp)

test_check("hxpp")
